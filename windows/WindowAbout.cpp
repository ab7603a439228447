#include "WindowAbout.h"

#include "AppBase.h"
#include "Canvas.h"
#include "GetFolderItem.h"
#include "Keyboard.h"
#include "MakerAddresses.h"
#include "ShowURL.h"
#include "StaticText.h"

namespace {

constexpr quint32 black = 0x000000;
constexpr quint32 linkBlue = 0x0000FF;

// Styles a text centred and returns the same pointer, so a control can be created and styled in
// one expression.
StaticText *centred(StaticText *text, const QString &caption, int size, quint32 colour, int tabIndex)
{
    text->SetText(caption);
    text->SetTextSize(size);
    text->SetTextColor(colour);
    text->SetTextAlign(TextAlign::Center);
    text->SetTabIndex(tabIndex);
    return text;
}

QString versionAndMaker(const QString &version)
{
    return version + QLatin1Char('\r') + MakerAddresses::Copyright();
}

} // namespace

void WindowAbout::Layout()
{
    SetSize(300, 300);
    SetTitle(QStringLiteral("About Brisko"));
    SetResizable(false);
    SetFrameButtons(true, true, false);
    SetPlacement(Placement::Centered);
}

void WindowAbout::CreateControls()
{
    CreateControls0();
}

void WindowAbout::CreateControls0()
{
    StaticText1 = AddControl<StaticText>(QStringLiteral("StaticText1"), 20, 172, 260, 66);
    StaticText1->SetMultiline(true);
    centred(StaticText1, versionAndMaker(QStringLiteral("2.1.0 build 000000")), 10, black, 0);
    StaticText1->Open = [this] { StaticText1_Open(); };

    StaticText2 = centred(AddControl<StaticText>(QStringLiteral("StaticText2"), 25, 136, 250, 20),
                          QStringLiteral("Brisko"), 14, black, 1);
    StaticText2->SetBold(true);

    StaticText3 = centred(AddControl<StaticText>(QStringLiteral("StaticText3"), 20, 260, 260, 20),
                          MakerAddresses::Site(), 10, linkBlue, 2);
    StaticText3->SetUnderline(true);
    StaticText3->MouseDown = [this](int x, int y) { return StaticText3_MouseDown(x, y); };

    StaticText4 = centred(AddControl<StaticText>(QStringLiteral("StaticText4"), 20, 240, 260, 20),
                          MakerAddresses::Email(), 10, linkBlue, 3);
    StaticText4->SetUnderline(true);
    StaticText4->MouseDown = [this](int x, int y) { return StaticText4_MouseDown(x, y); };

    Canvas1 = AddControl<Canvas>(QStringLiteral("Canvas1"), 86, 5, 128, 128);
    Canvas1->SetTabIndex(4);
    Canvas1->Open = [this] { Canvas1_Open(); };
    Canvas1->Paint = [this](Graphics &g) { Canvas1_Paint(g); };
}

void WindowAbout::StaticText1_Open()
{
    StaticText1->SetText(versionAndMaker(AppBase::Get()->currentversion));
}

bool WindowAbout::StaticText3_MouseDown(int, int)
{
    // The shown caption is itself the address opened.
    ShowURL(StaticText3->Text());
    return false;
}

bool WindowAbout::StaticText4_MouseDown(int, int)
{
    // The e-mail text carries no scheme, so mailto: is added to open a new message.
    ShowURL(QStringLiteral("mailto:") + StaticText4->Text());
    return false;
}

void WindowAbout::Canvas1_Open()
{
    // Until this runs i is empty and Paint draws nothing; the refresh repaints with the loaded
    // icon.
    i = std::make_unique<IconMBS>(GetFolderItem(Application::BundleName(), 0));
    Canvas1->Refresh();
}

void WindowAbout::Canvas1_Paint(Graphics &g)
{
    // The canvas's surface begins at the canvas's own corner, so the icon
    // that fills the canvas is drawn there, not at the canvas's place in
    // the window.
    if (i && i->Valid())
        i->DrawIcon(g, 0, 0, 128, 128);
}

bool WindowAbout::Event_KeyDown(const QString &key)
{
    // Command-W closes the window, as in the main and preferences windows.
    if (Keyboard::CommandLetter(key, u'w'))
        Close();
    return false;
}
