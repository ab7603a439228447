/*
 * Gives each test a new registered application object whose preferences file lives in the
 * fixture's temporary folder, started in SetUp and finalised in TearDown.
 */
#include "PrefsFixture.h"

#include "PopupMenu.h"
#include "TestPictures.h"
#include "WindowMain.h"

void PrefsFixture::SetUp()
{
    auto *app = new AppBase;
    app->prefs = std::make_unique<plist>(FolderItem(dir.filePath("prefs.plist")), FolderItem());
    Runtime::RegisterAppObject(app);
    Runtime::Start();
}

void PrefsFixture::TearDown()
{
    Runtime::Finalize();
}

WindowMain *PrefsFixture::mainWithCover(const QImage &cover)
{
    WindowMain *w = WindowMain::Instance();
    const QString path = dir.filePath("cover.png");
    EXPECT_TRUE(TestPictures::WriteFile(path, TestPictures::Encoded(cover, "PNG")));
    w->AddFile(FolderItem(path));
    return w;
}

void PrefsFixture::choose(WindowMain *w, const QString &format)
{
    // There is no break: with duplicate names the last matching row is chosen, and an unknown name
    // leaves the selection as it was.
    for (int row = 0; row < w->PopupMenuFormat->ListCount(); ++row) {
        if (w->PopupMenuFormat->List(row) == format)
            w->PopupMenuFormat->SetListIndex(row);
    }
}
