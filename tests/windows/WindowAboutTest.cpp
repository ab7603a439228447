/*
 * Checks the about window under a fresh runtime for each test: its layout, the version and maker
 * texts, how the links look and what clicking them opens, the icon drawn on its canvas, and
 * closing by Command-W. SetUp registers an application object with a fixed version string before
 * the runtime starts. It also routes every address the code asks to show into opened, so no
 * browser starts. TearDown clears that handler and the window icon before finalizing, so the next
 * test starts from the same state.
 */
#include "WindowAbout.h"
#include "AppBase.h"
#include "Canvas.h"
#include "MakerAddresses.h"
#include "Runtime.h"
#include "ShowURL.h"
#include "StaticText.h"
#include "WindowChecks.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QTest>

namespace {

class WindowAboutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *app = new AppBase;
        // The version is fixed so the first text can be compared exactly; it is set before the
        // runtime starts and before any window opens.
        app->currentversion = "2.1.0 build 000042";
        Runtime::RegisterAppObject(app);
        Runtime::Start();
        // Each address is recorded instead of opened. The lambda captures this, so TearDown clears
        // the handler before the fixture goes away.
        SetShowURLHandler([this](const QString &address) { opened << address; });
    }
    void TearDown() override
    {
        SetShowURLHandler({});
        // The canvas test sets an application-wide icon; resetting it keeps that picture out of
        // later tests.
        QApplication::setWindowIcon(QIcon());
        Runtime::Finalize();
    }

    QStringList opened;
};

TEST_F(WindowAboutTest, ShowsNameVersionAndTheMakersLinks)
{
    // Two passes, so the second checks a window got from Instance after the first was closed,
    // which must show the same content.
    for (int opening = 0; opening < 2; ++opening) {
        WindowAbout *w = WindowAbout::Instance();
        ExpectLayout(*w, "About Brisko", {300, 300},
                     {
                         {"StaticText1", -1, {20, 172, 260, 66}},
                         {"StaticText2", -1, {25, 136, 250, 20}},
                         {"StaticText3", -1, {20, 260, 260, 20}},
                         {"StaticText4", -1, {20, 240, 260, 20}},
                         {"Canvas1", -1, {86, 5, 128, 128}},
                     });
        EXPECT_EQ(w->StaticText1->Text(), "2.1.0 build 000042\r" + MakerAddresses::Copyright());
        EXPECT_EQ(w->StaticText2->Text(), "Brisko");
        EXPECT_TRUE(w->StaticText2->Widget()->font().bold());
        EXPECT_EQ(w->StaticText3->Text(), MakerAddresses::Site());
        EXPECT_EQ(w->StaticText4->Text(), MakerAddresses::Email());
        for (StaticText *link : {w->StaticText3, w->StaticText4}) {
            EXPECT_EQ(link->Widget()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
            EXPECT_TRUE(link->Widget()->font().underline());
        }
        w->Close();
        // Lets the events queued by the close run before the next pass asks for the window again.
        QCoreApplication::processEvents();
    }
}

TEST_F(WindowAboutTest, LinksOpenTheirTextAsItStands)
{
    WindowAbout *w = WindowAbout::Instance();
    QTest::mouseClick(w->StaticText3->Widget(), Qt::LeftButton);
    QTest::mouseClick(w->StaticText4->Widget(), Qt::LeftButton);
    // The site text is opened as it stands, while the e-mail text gets a mailto: prefix; the order
    // follows the clicks.
    EXPECT_EQ(opened, QStringList({MakerAddresses::Site(), "mailto:" + MakerAddresses::Email()}));
    // Clicking a link leaves the about window open.
    EXPECT_FALSE(w->IsClosed());
}

TEST_F(WindowAboutTest, CanvasIsFilledWithTheProgramsIcon)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));
    WindowAbout *w = WindowAbout::Instance();
    const QImage drawn = w->Canvas1->Widget()->grab().toImage();
    ASSERT_EQ(drawn.size(), QSize(128, 128));
    // Corners and centre are sampled, so the 16 by 16 icon must be scaled to cover the whole 128
    // by 128 canvas, not drawn in part of it.
    for (QPoint at : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127), QPoint(64, 64)})
        EXPECT_EQ(drawn.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
}

TEST_F(WindowAboutTest, CommandWClosesTheWindow)
{
    ExpectCommandWCloses([] { return WindowAbout::Instance(); });
}

} // namespace
