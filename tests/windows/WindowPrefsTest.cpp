/*
 * Checks the preferences window: its layout and captions, what it selects for stored, missing or
 * out-of-range values, and that each click writes its preference at once. Each test gets fresh
 * preferences in a temporary folder. The site radio buttons form a control array reached by name
 * and index through Find. selected walks all CoverSites::Count of them and fails the test if more
 * than one is on.
 */
#include "WindowPrefs.h"
#include "AppBase.h"
#include "CheckBox.h"
#include "CoverSites.h"
#include "GroupBox.h"
#include "PushButton.h"
#include "RadioButtonSite.h"
#include "Runtime.h"
#include "WindowChecks.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

class WindowPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *app = new AppBase;
        app->prefs = std::make_unique<plist>(FolderItem(dir.filePath("prefs.plist")), FolderItem());
        Runtime::RegisterAppObject(app);
        Runtime::Start();
    }
    void TearDown() override { Runtime::Finalize(); }

    plistDict *prefs() { return AppBase::Get()->prefs->root.get(); }
    static RadioButtonSite *site(WindowPrefs *w, int index)
    {
        // The index-th member of the RadioButtonSite control array.
        return w->Find<RadioButtonSite>("RadioButtonSite", index);
    }
    // The index of the selected site button, -1 for none.
    static int selected(WindowPrefs *w)
    {
        // Stays -1 when no site button is on.
        int found = -1;
        for (int i = 0; i < CoverSites::Count; ++i) {
            if (site(w, i)->Value()) {
                // A second button on at once fails the test, since the buttons must act as one
                // group.
                EXPECT_EQ(found, -1);
                found = i;
            }
        }
        return found;
    }
    static void close(Window *w)
    {
        w->Close();
        // Lets the close finish before the next Instance call opens a new window.
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
};

TEST_F(WindowPrefsTest, LayoutMatchesItsTable)
{
    WindowPrefs *w = WindowPrefs::Instance();
    ExpectLayout(*w, "Preferences", {300, 220},
                 {
                     {"GroupBox1", -1, {20, 15, 260, 120}},
                     {"RadioButtonSite", 0, {35, 40, 230, 20}},
                     {"RadioButtonSite", 1, {35, 70, 230, 20}},
                     {"RadioButtonSite", 2, {35, 100, 230, 20}},
                     {"PushButton1", -1, {120, 180, 60, 20}},
                     {"CheckBox1", -1, {35, 145, 230, 20}},
                 });
    EXPECT_EQ(w->GroupBox1->Caption(), "search site:");
    // Site 0 is labelled default, matching the index stored on fresh preferences.
    EXPECT_EQ(site(w, 0)->Caption(), CoverSites::HostName(0) + " (default)");
    EXPECT_EQ(site(w, 1)->Caption(), CoverSites::HostName(1));
    EXPECT_EQ(site(w, 2)->Caption(), CoverSites::HostName(2));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(site(w, i)->Widget()->parentWidget(), w->GroupBox1->Widget());
        EXPECT_FALSE(CoverSites::HostName(i).isEmpty());
        EXPECT_EQ(CoverSites::BaseAddress(i), "http://" + CoverSites::HostName(i));
    }
    EXPECT_EQ(w->PushButton1->Caption(), "OK");
    EXPECT_TRUE(w->PushButton1->Default());
    EXPECT_EQ(w->CheckBox1->Caption(), "Check for updates at startup");
}

TEST_F(WindowPrefsTest, FreshPreferencesSelectTheFirstSiteAndTheCheck)
{
    WindowPrefs *w = WindowPrefs::Instance();
    // Opening on empty preferences writes site 0 as an integer and AutoUpdates true as a boolean.
    EXPECT_EQ(selected(w), 0);
    EXPECT_TRUE(w->CheckBox1->Value());
    EXPECT_EQ(prefs()->GetType("PrefsSite"), "integer");
    EXPECT_EQ(prefs()->GetInteger("PrefsSite", -1), 0);
    EXPECT_EQ(prefs()->GetType("AutoUpdates"), "boolean");
    EXPECT_TRUE(prefs()->GetBoolean("AutoUpdates", false));
}

TEST_F(WindowPrefsTest, EveryChoiceIsStoredWhenMade)
{
    prefs()->SetInteger("PrefsSite", 2);
    prefs()->SetBoolean("AutoUpdates", false);
    WindowPrefs *w = WindowPrefs::Instance();
    EXPECT_EQ(selected(w), 2);
    EXPECT_FALSE(w->CheckBox1->Value());
    // Opening alone changes nothing.
    EXPECT_EQ(prefs()->GetInteger("PrefsSite", -1), 2);
    EXPECT_FALSE(prefs()->GetBoolean("AutoUpdates", true));

    // Each click is stored at once, before OK is pressed.
    QTest::mouseClick(site(w, 1)->Widget(), Qt::LeftButton);
    EXPECT_EQ(prefs()->GetInteger("PrefsSite", -1), 1);
    EXPECT_EQ(selected(w), 1);
    QTest::mouseClick(w->CheckBox1->Widget(), Qt::LeftButton);
    EXPECT_TRUE(prefs()->GetBoolean("AutoUpdates", false));
    QTest::mouseClick(w->PushButton1->Widget(), Qt::LeftButton);
    EXPECT_TRUE(w->IsClosed());
    QCoreApplication::processEvents();

    // Closed by its close box: the choices stay all the same.
    w = WindowPrefs::Instance();
    // The reopened window shows what the clicks stored.
    EXPECT_EQ(selected(w), 1);
    EXPECT_TRUE(w->CheckBox1->Value());
    QTest::mouseClick(site(w, 0)->Widget(), Qt::LeftButton);
    // Closing the widget, as the close box does, still keeps the site clicked just before.
    w->Widget()->close();
    EXPECT_TRUE(w->IsClosed());
    EXPECT_EQ(prefs()->GetInteger("PrefsSite", -1), 0);
}

TEST_F(WindowPrefsTest, SiteOutsideTheSetSelectsNothingAndStaysUntilChosen)
{
    // With three sites, 3 is one past the last; out-of-range values select nothing and stay stored
    // until a site is clicked.
    for (int stored : {3, -1, 1000}) {
        prefs()->SetInteger("PrefsSite", stored);
        WindowPrefs *w = WindowPrefs::Instance();
        EXPECT_EQ(selected(w), -1) << stored;
        // The default 0 differs from every stored value, so a missing key or a rewrite would show.
        EXPECT_EQ(prefs()->GetInteger("PrefsSite", 0), stored);
        QTest::mouseClick(site(w, 2)->Widget(), Qt::LeftButton);
        EXPECT_EQ(prefs()->GetInteger("PrefsSite", -1), 2);
        close(w);
    }
}

TEST_F(WindowPrefsTest, CommandWClosesTheWindow)
{
    ExpectCommandWCloses([] { return WindowPrefs::Instance(); });
}

} // namespace
