#pragma once

#include "IconMBS.h"
#include "ImplicitInstance.h"
#include "Window.h"

#include <memory>

class Canvas;
class Graphics;
class StaticText;

// The program's icon, name and version, with links to the maker's site and
// e-mail address.
class WindowAbout : public Window, public ImplicitInstance<WindowAbout>
{
public:
    StaticText *StaticText1 = nullptr;
    StaticText *StaticText2 = nullptr;
    StaticText *StaticText3 = nullptr;
    StaticText *StaticText4 = nullptr;
    Canvas *Canvas1 = nullptr;

protected:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    void StaticText1_Open();
    bool StaticText3_MouseDown(int x, int y);
    bool StaticText4_MouseDown(int x, int y);
    void Canvas1_Open();
    void Canvas1_Paint(Graphics &g);

    bool Event_KeyDown(const QString &key) override;

    // The program's icon; none until the canvas has opened.
    std::unique_ptr<IconMBS> i;
};
