#pragma once

#include <QString>

class FolderItem;
class MenuBar;

// The application object. A program derives its own and registers one
// instance with Runtime::RegisterAppObject; the runtime raises its events.
class Application
{
public:
    Application() = default;
    virtual ~Application() = default;
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The menu bar is not owned: menu bars are kept until the program ends.
    MenuBar *AppMenuBar() const { return menuBar_; }
    void SetMenuBar(MenuBar *bar) { menuBar_ = bar; }

    // The version the program was built as.
    static int MajorVersion();
    static int MinorVersion();
    static int BugVersion();
    static int NonReleaseVersion();
    // The name of the program's own file in its folder: the application
    // bundle where there is one, on Linux the executable itself.
    static QString BundleName();
    // The program's icon, drawn from an SVG file: its windows show it, and
    // so does its own file.
    static void SetIcon(const QString &svgFile);

protected:
    friend class Runtime;
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual void Event_OpenDocument(const FolderItem &) {}
    virtual void Event_EnableMenuItems() {}

private:
    MenuBar *menuBar_ = nullptr;
};
