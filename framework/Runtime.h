#pragma once

#include <functional>
#include <memory>
#include <QString>
#include <QStringList>

class Application;
class FolderItem;
class MenuItem;
class Window;

// The program's life: start-up, the application object and its events, the
// menu handlers bound by item name, the event loop and quitting.
//
// Order of the first events: the start-up routine runs (it usually creates
// the main window), then the application's Open, then every window created
// so far receives its controls' Open events and its own Open, then each file
// opened on the program arrives as one OpenDocument event.
class Runtime
{
public:
    using Routine = void (*)();
    using MenuHandler = std::function<bool()>;

    // The program's entry: prepares the toolkit, runs the main routine (which
    // hands the start-up routine over and runs the event loop), then
    // finalises. Returns the exit code. Meanwhile SIGTERM, SIGHUP and SIGINT quit the program
    // as Quit does (see QuitSignals); only this entry takes them over.
    static int Entry(int &argc, char **argv, Routine main);
    // Runs the start-up routine once, before the event loop.
    static void RunFrameworkInitialization(Routine startup);
    // Starts (see Start) with the files named on the command line, then runs
    // the event loop until the program quits. Returns the exit code.
    static int Run();
    // Delivers the first events in order; the event loop is not entered.
    static void Start(const QStringList &documents = {});

    // Takes ownership of the application object.
    static void RegisterAppObject(Application *app);
    static Application *AppObject();
    // Choosing an item of this name, by menu or shortcut, calls the handler.
    static void AddMenuHandler(const QString &itemName, MenuHandler handler);
    static bool HasMenuHandler(const QString &itemName);

    // Raises the application's Close once (after closing every window) and
    // leaves the event loop, nested loops included.
    static void Quit(int exitCode = 0);
    static bool Quitting();
    // True once the application's Open has run, or when there is no
    // application object at all.
    static bool Opened();

    // A file opened on the program; delivered at once when started.
    static void OpenDocument(const FolderItem &item);
    // The menu-enabling step: items enabled by AutoEnable, then the
    // application's EnableMenuItems, then every item with a bound handler.
    static void EnableMenuItems();
    static void MenuItemChosen(MenuItem *item);

    // Objects kept until the program ends are released by Finalize, last
    // registered first.
    static void AtFinalize(std::function<void()> release);
    // Releases every window, kept object and the application object; the
    // runtime is then as before start-up.
    static void Finalize();

    // A window built before the application opened waits for Start.
    static void DeferOpen(Window *window);
};

void Quit(int exitCode = 0);
