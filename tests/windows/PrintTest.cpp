#include "DrawingRecorder.h"
#include "ImageWell.h"
#include "ModalDialogs.h"
#include "PopupMenu.h"
#include "PrefsFixture.h"
#include "PushButton.h"
#include "RenderedPage.h"
#include "WindowMain.h"

#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QRadioButton>

namespace {

using namespace RenderedPage;

// Letter paper less 18 points all round: a printable area of 576 x 756 points.
const QString letter = "paper=Letter;orientation=portrait;margins=18,18,18,18;printer=";

struct Mark
{
    int x1, y1, x2, y2;
};

// The worked examples on the 576 x 756 area.
const Mark bluRayMarks[] = {
    {83, 98, 93, 98},   {93, 88, 93, 98},   {483, 88, 483, 98},   {483, 98, 493, 98},
    {83, 658, 93, 658}, {93, 668, 93, 658}, {483, 668, 483, 658}, {483, 658, 493, 658},
};
const Mark cdFrontMarks[] = {
    {108, 38, 118, 38},   {118, 28, 118, 38},   {458, 28, 458, 38},   {458, 38, 468, 38},
    {108, 378, 118, 378}, {458, 378, 468, 378}, {108, 718, 118, 718}, {118, 728, 118, 718},
    {458, 728, 458, 718}, {458, 718, 468, 718},
};

QString line(const Mark &m)
{
    return QString("line %1,%2 %3,%4").arg(m.x1).arg(m.y1).arg(m.x2).arg(m.y2);
}

template <size_t N> QStringList lines(const Mark (&marks)[N])
{
    QStringList all;
    for (const Mark &m : marks)
        all << line(m);
    return all;
}

// Blue, with a red quarter at the top-left corner, so the turn shows where it lands.
QImage cornered(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, width / 4, height / 4, Qt::red);
    return image;
}

// A point of the printable area as a pixel of the page rendered at two pixels a point.
int px(double points)
{
    return qRound((18 + points) * 2);
}

// Where a mark 1 point wide, with flat ends, lies on the rendered page.
QRect pixelsOf(const Mark &m)
{
    if (m.y1 == m.y2)
        return QRect(px(qMin(m.x1, m.x2)), px(m.y1 - 0.5), 20, 2);
    return QRect(px(m.x1 - 0.5), px(qMin(m.y1, m.y2)), 2, 20);
}

// The pixels of the marks, those that touch one another joined.
std::vector<QRect> cornersOf(const std::vector<Mark> &marks)
{
    std::vector<QRect> groups;
    for (const Mark &m : marks) {
        QRect joined = pixelsOf(m);
        for (auto it = groups.begin(); it != groups.end();) {
            if (it->adjusted(-1, -1, 1, 1).intersects(joined)) {
                joined |= *it;
                it = groups.erase(it);
            } else {
                ++it;
            }
        }
        groups.push_back(joined);
    }
    return groups;
}

class PrintTest : public PrefsFixture
{
protected:
    // Pushes Print with the dialogs answered in turn; the drawing calls made. `shown` names the
    // dialogs that came up.
    QStringList print(WindowMain *w, std::vector<DialogAnswer> answers, std::string *shown = nullptr)
    {
        DialogAnswers dialogs(std::move(answers));
        DrawingRecorder recorder;
        w->PushButtonPrint->Push();
        if (shown)
            *shown = dialogs.Shown().join(" ").toStdString();
        return recorder.calls;
    }
    QString pdf(const QString &name) { return dir.filePath(name + ".pdf"); }
};

TEST_F(PrintTest, DrawingCallsPerFormat)
{
    WindowMain *w = mainWithCover(cornered(30, 20));
    prefs()->SetString("PageSetupSettings", letter);
    const struct
    {
        const char *format;
        const char *width;
        const char *height;
        QString picture;
        QStringList marks; // all of them, or the first and the last
    } cases[] = {
        {"Blu-Ray", "", "", "picture 20x30 at 93,98 390x560 from 0,0 20x30", lines(bluRayMarks)},
        {"DVD",
         "",
         "",
         "picture 20x30 at 28,-12 520x780 from 0,0 20x30",
         {"line 18,-12 28,-12", "line 548,768 558,768"}},
        {"DVD slim",
         "",
         "",
         "picture 20x30 at 28,0 520x755 from 0,0 20x30",
         {"line 18,0 28,0", "line 548,755 558,755"}},
        {"CD front", "", "", "picture 20x30 at 118,38 340x340 from 0,0 20x30", lines(cdFrontMarks)},
        {"CD back",
         "",
         "",
         "picture 20x30 at 120,165 335x425 from 0,0 20x30",
         {"line 110,165 120,165", "line 455,590 465,590"}},
        // The custom height runs across the page: 100 mm is 283 points, 150 mm 425.
        {"Custom",
         "150",
         "100",
         "picture 20x30 at 146,165 283x425 from 0,0 20x30",
         {"line 136,165 146,165", "line 429,590 439,590"}},
        {"Custom",
         "",
         "100",
         "picture 20x30 at 146,378 283x0 from 0,0 20x30",
         {"line 136,378 146,378", "line 429,378 439,378"}},
        // No format: nothing to size, the marks stand around the area's centre.
        {"",
         "",
         "",
         "picture 20x30 at 288,378 0x0 from 0,0 20x30",
         {"line 278,378 288,378", "line 288,378 298,378"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.width + " x " + c.height);
        prefs()->SetString("CustomWidthString", c.width);
        prefs()->SetString("CustomHeightString", c.height);
        choose(w, c.format);
        if (!*c.format)
            w->PopupMenuFormat->SetListIndex(-1);
        std::string shown;
        const QStringList calls = print(w, {PrintToPdf(pdf("page"))}, &shown);
        EXPECT_EQ(shown, "QPrintDialog");
        ASSERT_EQ(calls.size(), c.format == QString("CD front") ? 11 : 9);
        EXPECT_EQ(calls.first().toStdString(), c.picture.toStdString());
        QStringList marks = calls.mid(1);
        if (c.marks.size() != marks.size())
            marks = QStringList({marks.first(), marks.last()});
        EXPECT_EQ(marks.join(" | ").toStdString(), c.marks.join(" | ").toStdString());
    }
}

TEST_F(PrintTest, PrintedPageShowsTheTurnedPictureAtItsSizeWithItsMarks)
{
    const QImage cover = cornered(60, 40);
    WindowMain *w = mainWithCover(cover);
    prefs()->SetString("PageSetupSettings", letter);
    const struct
    {
        const char *format;
        QRect picture; // in points
        std::vector<Mark> marks;
    } cases[] = {
        {"Blu-Ray", {93, 98, 390, 560}, {std::begin(bluRayMarks), std::end(bluRayMarks)}},
        {"CD front", {118, 38, 340, 340}, {std::begin(cdFrontMarks), std::end(cdFrontMarks)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        choose(w, c.format);
        const Picture preview = w->ImageWellMain->Image();
        const QString file = pdf(c.format);
        print(w, {PrintToPdf(file)});

        const QImage page = Render(file);
        ASSERT_EQ(page.size(), QSize(1224, 1584)); // Letter at 144 dpi
        const QRect picture =
            BoundsOf(page, page.rect(), [](QRgb p) { return IsRed(p) || (qBlue(p) > 200 && qRed(p) < 60); });
        EXPECT_NEAR(picture.left(), px(c.picture.left()), 1);
        EXPECT_NEAR(picture.top(), px(c.picture.top()), 1);
        EXPECT_NEAR(picture.width(), c.picture.width() * 2, 1);
        EXPECT_NEAR(picture.height(), c.picture.height() * 2, 1);
        // Turned a quarter turn anticlockwise: the red top-left corner lands at the bottom left,
        // a quarter of the printed width and height.
        const QRect red = BoundsOf(page, picture, IsRed);
        EXPECT_NEAR(red.left(), picture.left(), 1);
        EXPECT_NEAR(red.bottom(), picture.bottom(), 1);
        EXPECT_NEAR(red.width(), picture.width() / 4, 2);
        EXPECT_NEAR(red.height(), picture.height() / 4, 2);

        // Marks that meet at a corner are looked at together.
        for (const QRect &expected : cornersOf(c.marks))
            EXPECT_EQ(BoundsOf(page, expected.adjusted(-4, -4, 4, 4), IsBlack), expected);
        // The cover itself was never turned, so neither was the preview.
        EXPECT_EQ(w->theCover.Image(), cover);
        EXPECT_EQ(w->ImageWellMain->Image().Image(), preview.Image());
    }
}

TEST_F(PrintTest, PageSetupIsAskedOnlyUntilOneIsConfirmed)
{
    WindowMain *w = mainWithCover(cornered(30, 20));
    const DialogAnswer landscape = [](QDialog &dialog) {
        dialog.findChild<QRadioButton *>("landscape")->click();
        dialog.accept();
    };
    std::string shown;

    // Cancelled: nothing is stored and the print goes on with the default setup.
    EXPECT_EQ(print(w, {Cancel(), PrintToPdf(pdf("default"))}, &shown).size(), 9);
    EXPECT_EQ(shown, "QPageSetupDialog QPrintDialog");
    EXPECT_EQ(prefs()->GetType("PageSetupSettings"), "string");
    EXPECT_EQ(prefs()->GetString("PageSetupSettings", "?"), "");

    // Confirmed, then the print dialog cancelled: the setup stays stored, nothing is drawn.
    EXPECT_TRUE(print(w, {landscape, Cancel()}, &shown).isEmpty());
    EXPECT_EQ(shown, "QPageSetupDialog QPrintDialog");
    const QString stored = prefs()->GetString("PageSetupSettings", "");
    EXPECT_TRUE(stored.contains("orientation=landscape")) << stored.toStdString();

    // From now on only the print dialog, on the stored setup.
    const QStringList calls = print(w, {PrintToPdf(pdf("landscape"))}, &shown);
    EXPECT_EQ(shown, "QPrintDialog");
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(prefs()->GetString("PageSetupSettings", ""), stored);
    const QImage page = Render(pdf("landscape"));
    EXPECT_GT(page.width(), page.height());
}

TEST_F(PrintTest, NothingHappensWithoutAPicture)
{
    WindowMain *w = WindowMain::Instance();
    // File > Print pushes the button whatever its state.
    w->PushButtonPrint->SetEnabled(true);
    std::string shown;
    EXPECT_TRUE(print(w, {}, &shown).isEmpty());
    EXPECT_EQ(shown, "");
    EXPECT_FALSE(prefs()->Exists("PageSetupSettings"));
}

} // namespace
