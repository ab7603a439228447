/*
 * Carries out start-up as Main runs it: the framework is initialised with Startup as its callback,
 * then the event loop runs. Startup's steps depend on order, since the menu handlers need the
 * registered App and the App needs the menu bar.
 */
#include "Startup.h"

#include "App.h"
#include "FileTypes.h"
#include "MenuBar1.h"
#include "Runtime.h"
#include "WindowMain.h"

void Main()
{
    Runtime::RunFrameworkInitialization(Startup);
    Runtime::Run();
}

void Startup()
{
    InitFileTypes();
    // Must run before ApplicationAddMenuHandlers, which reads the object back through App::Get.
    NewAppInstance();
    ApplicationAddMenuHandlers();
    MakeDefaultView();
}

void InitFileTypes()
{
    FileTypes::Initialize();
}

void NewAppInstance()
{
    auto *app = new App;
    Application::SetIcon(QStringLiteral(":/brisko.svg"));
    app->SetMenuBar(MenuBar1::Instance());
    Runtime::RegisterAppObject(app);
}

void ApplicationAddMenuHandlers()
{
    const std::pair<const char *, bool (App::*)()> handlers[] = {
        {"FileAboutBrisko", &App::FileAboutBrisko_Action},
        {"FileOpenFile", &App::FileOpenFile_Action},
        {"HelpMorvetontheWeb", &App::HelpMorvetontheWeb_Action},
        {"HelpSendusanEmail", &App::HelpSendusanEmail_Action},
        {"FilePrint", &App::FilePrint_Action},
        {"FileDonate", &App::FileDonate_Action},
        {"FilePreferences", &App::FilePreferences_Action},
        {"FilePageSetup", &App::FilePageSetup_Action},
        {"FileCheckforUpdates", &App::FileCheckforUpdates_Action},
    };
    App *app = App::Get();
    // Each name is tied to a lambda holding the app pointer and the member to call, so every
    // handler runs on this one App.
    for (const auto &[name, handler] : handlers)
        Runtime::AddMenuHandler(QString::fromLatin1(name),
                                [app, action = handler] { return (app->*action)(); });
}

void MakeDefaultView()
{
    // Called only for its side effect of creating the main window; the pointer is discarded.
    WindowMain::Instance();
}
