#include "Runtime.h"

#include "Application.h"
#include "FolderItem.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "PendingWait.h"
#include "QuitMenuItem.h"
#include "QuitSignals.h"
#include "Window.h"

#include <cstdio>
#include <cstdlib>
#include <QApplication>
#include <QFileOpenEvent>
#include <QHash>
#include <QLineEdit>
#include <vector>

// Watches the whole application's events for what the runtime must see: files
// opened on the program by the system, and keys that may be menu shortcuts
// (the menu-enabling step runs before a shortcut is matched).
class ApplicationEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FileOpen:
            if (watched == qApp) {
                Runtime::OpenDocument(FolderItem(static_cast<QFileOpenEvent *>(event)->file()));
                return true;
            }
            break;
        case QEvent::ShortcutOverride:
            Runtime::EnableMenuItems();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

namespace {
std::unique_ptr<Application> app;
bool opened = false;
bool started = false;
bool quitting = false;
int exitCode = 0;
std::vector<Window *> pendingOpen;
std::vector<FolderItem> pendingDocuments;
// The arguments after the program's name, as the file system's own bytes.
QList<QByteArray> commandLine;
QHash<QString, Runtime::MenuHandler> menuHandlers;
std::vector<std::function<void()>> finalizers;
ApplicationEventFilter *eventFilter = nullptr;

// The runtime takes the menus' reports and the application's events from its
// first use on.
void attach()
{
    MenuItem::ReportTo(&Runtime::MenuItemChosen, &Runtime::EnableMenuItems);
    if (eventFilter || !qApp)
        return;
    eventFilter = new ApplicationEventFilter(qApp);
    qApp->installEventFilter(eventFilter);
    // Closing a window never ends the program by itself: the program quits.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The usual editing commands act on the focused text field when the program
// binds no handler to them.
void editFocusedField(const QString &name)
{
    auto *field = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!field)
        return;
    if (name == QLatin1String("EditUndo"))
        field->undo();
    else if (name == QLatin1String("EditCut"))
        field->cut();
    else if (name == QLatin1String("EditCopy"))
        field->copy();
    else if (name == QLatin1String("EditPaste"))
        field->paste();
    else if (name == QLatin1String("EditClear"))
        field->del();
    else if (name == QLatin1String("EditSelectAll"))
        field->selectAll();
}

// Every item below `item`, menu titles and their items alike, in menu order.
void forEachBelow(MenuItem *item, const std::function<void(MenuItem *)> &visit)
{
    for (int i = 0; i < item->Count(); ++i) {
        MenuItem *child = item->Item(i);
        visit(child);
        forEachBelow(child, visit);
    }
}
} // namespace

int Runtime::Entry(int &argc, char **argv, Routine main)
{
    // A shutdown, a logout or a terminal's Ctrl+C quits as the Quit menu item does, saving first;
    // one that comes while the toolkit starts waits for the event loop. Only the program itself
    // takes these signals over: tests that run the framework in-process keep their own.
    QuitSignals quitSignals;
    QApplication toolkit(argc, argv);
    quitSignals.Listen([] { Runtime::Quit(0); });
    QCoreApplication::setApplicationName(QStringLiteral("Brisko"));
    // Taken as bytes: a file name that is not valid UTF-8 has no exact text.
    commandLine.clear();
    for (int i = 1; i < argc; ++i)
        commandLine << QByteArray(argv[i]);
    main();
    int code = exitCode;
    Finalize();
    // Everything is saved and released by now. The toolkit's shutdown would wait for work that
    // a quit left behind, such as a name lookup, until the resolver gives up: end without it.
    if (PendingWait::LeftWorkBehind()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

void Runtime::RunFrameworkInitialization(Routine startup)
{
    attach();
    if (startup)
        startup();
}

int Runtime::Run()
{
    for (const QByteArray &path : commandLine)
        pendingDocuments.push_back(FolderItem::FromNativePath(path));
    Start();
    if (quitting)
        return exitCode;
    int code = QCoreApplication::exec();
    if (!quitting)
        exitCode = code;
    return exitCode;
}

void Runtime::Start(const QStringList &documents)
{
    attach();
    if (started)
        return;
    started = true;
    if (app && !opened) {
        opened = true;
        app->Event_Open();
    }
    opened = true;
    std::vector<Window *> windows;
    windows.swap(pendingOpen);
    for (Window *w : windows) {
        if (quitting)
            return;
        if (Window::IsAlive(w) && !w->IsClosed())
            w->RaiseOpen();
    }
    for (const QString &path : documents)
        pendingDocuments.emplace_back(path);
    std::vector<FolderItem> items;
    items.swap(pendingDocuments);
    for (const FolderItem &item : items) {
        if (quitting)
            return;
        if (app)
            app->Event_OpenDocument(item);
    }
}

void Runtime::RegisterAppObject(Application *object)
{
    app.reset(object);
}

Application *Runtime::AppObject()
{
    return app.get();
}

void Runtime::AddMenuHandler(const QString &itemName, MenuHandler handler)
{
    attach();
    menuHandlers.insert(itemName, std::move(handler));
}

bool Runtime::HasMenuHandler(const QString &itemName)
{
    return menuHandlers.contains(itemName);
}

void Runtime::Quit(int code)
{
    if (quitting)
        return;
    quitting = true;
    exitCode = code;
    QuitSignals::QuitUnderWay();
    // A handler waiting for a reply resumes at once and finds the program quitting.
    PendingWait::AbandonAll();
    for (Window *w : Window::OpenWindows())
        w->Close();
    if (app && opened)
        app->Event_Close();
    QCoreApplication::exit(code);
}

bool Runtime::Quitting()
{
    return quitting;
}

bool Runtime::Opened()
{
    return opened || !app;
}

void Runtime::OpenDocument(const FolderItem &item)
{
    if (!started) {
        pendingDocuments.push_back(item);
        return;
    }
    if (app && !quitting)
        app->Event_OpenDocument(item);
}

void Runtime::EnableMenuItems()
{
    if (!app || !opened || quitting)
        return;
    MenuBar *bar = app->AppMenuBar();
    if (bar)
        forEachBelow(bar, [](MenuItem *item) { item->SetEnabled(item->AutoEnable()); });
    app->Event_EnableMenuItems();
    if (bar) {
        forEachBelow(bar, [](MenuItem *item) {
            if (menuHandlers.contains(item->Name()))
                item->SetEnabled(true);
        });
    }
}

void Runtime::MenuItemChosen(MenuItem *item)
{
    if (!item || !Opened() || quitting)
        return;
    auto handler = menuHandlers.constFind(item->Name());
    if (handler != menuHandlers.constEnd()) {
        // A copy: the handler may bind handlers anew while it runs.
        MenuHandler run = handler.value();
        run();
        return;
    }
    if (dynamic_cast<QuitMenuItem *>(item)) {
        Quit(0);
        return;
    }
    editFocusedField(item->Name());
}

void Runtime::AtFinalize(std::function<void()> release)
{
    finalizers.push_back(std::move(release));
}

void Runtime::Finalize()
{
    Window::ReleaseAll();
    while (!finalizers.empty()) {
        auto release = std::move(finalizers.back());
        finalizers.pop_back();
        release();
    }
    app.reset();
    menuHandlers.clear();
    pendingOpen.clear();
    pendingDocuments.clear();
    // A quit outside the main loop leaves the toolkit refusing every event
    // loop until its main loop has run once; a program started again in the
    // same process (as tests do) needs them.
    if (quitting && qApp) {
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        QCoreApplication::exec();
    }
    opened = started = quitting = false;
    exitCode = 0;
}

void Runtime::DeferOpen(Window *window)
{
    pendingOpen.push_back(window);
}

void Quit(int exitCode)
{
    Runtime::Quit(exitCode);
}

#include "Runtime.moc"
