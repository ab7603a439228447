/*
 * Wraps a top-level WindowWidget whose central widget, content_, holds the controls, and keeps
 * every live Window in a file-wide list for lookups and release. Width and Height are those of
 * content_, so the menu bar's height is added when the outer widget is sized. Build lays out and
 * creates the controls, sets the tab order, then raises Open now or once the runtime has opened.
 * Close marks closing_, raises Event_Close and hides the window. Deletion waits until busy_ is
 * back to zero and happens from a call queued on the event loop.
 */
#include "Window.h"

#include "Application.h"
#include "Control.h"
#include "Keyboard.h"
#include "MenuBar.h"
#include "PushButton.h"
#include "Runtime.h"
#include "WindowWidget.h"

#include <algorithm>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <typeindex>

namespace {
// Every window object alive, in creation order.
std::vector<Window *> alive;
// Whether a releaseClosed call is already queued, so that several windows finishing at once post
// only one.
bool releasePosted = false;

// The text of a typed key: a letter as such (upper case with Shift), even
// when Ctrl turns the event's own text into a control character.
QString keyText(const QKeyEvent *event)
{
    // Key_A through Key_Z are consecutive, so key minus Key_A is the letter's offset: Ctrl+Shift+C
    // gives "C", not the control character that text() holds.
    int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        QChar letter = QLatin1Char(char('a' + (key - Qt::Key_A)));
        return event->modifiers().testFlag(Qt::ShiftModifier) ? letter.toUpper() : letter;
    }
    return event->text();
}
} // namespace

Window::Window() : widget_(new WindowWidget(this)), content_(new QWidget)
{
    alive.push_back(this);
    widget_->setCentralWidget(content_);
    // A new window starts with close and minimize buttons, no maximize button, and a fixed size.
    SetFrameButtons(true, true, false);
    SetResizable(false);
    // Menu shortcuts work from whichever window is in front.
    if (Application *app = Runtime::AppObject(); app && app->AppMenuBar())
        app->AppMenuBar()->AddShortcutsTo(widget_);
}

Window::~Window()
{
    // Taken out of alive before its widget goes, so IsAlive is false for it from here on.
    alive.erase(std::remove(alive.begin(), alive.end(), this), alive.end());
    delete widget_;
}

QString Window::Title() const
{
    return widget_->windowTitle();
}

void Window::SetTitle(const QString &title)
{
    widget_->setWindowTitle(title);
}

int Window::Left() const
{
    return widget_->geometry().x();
}

int Window::Top() const
{
    return widget_->geometry().y();
}

// The content area only: the menu bar's height is not included.
int Window::Width() const
{
    return content_->width();
}

int Window::Height() const
{
    return content_->height();
}

void Window::SetLeft(int left)
{
    // An explicit position turns off the centring in showWidget.
    placed_ = true;
    QRect g = widget_->geometry();
    g.moveLeft(left);
    widget_->setGeometry(g);
}

void Window::SetTop(int top)
{
    placed_ = true;
    QRect g = widget_->geometry();
    g.moveTop(top);
    widget_->setGeometry(g);
}

void Window::SetWidth(int width)
{
    SetSize(width, Height());
}

void Window::SetHeight(int height)
{
    SetSize(Width(), height);
}

void Window::SetSize(int width, int height)
{
    // The outer widget is made taller by the menu bar's preferred height, so that the content
    // keeps exactly width by height. A fixed-size window also pins the content to that size.
    int menuHeight = widget_->menuWidget() ? widget_->menuWidget()->sizeHint().height() : 0;
    if (!resizable_)
        content_->setFixedSize(width, height);
    content_->resize(width, height);
    widget_->resize(width, height + menuHeight);
}

void Window::SetResizable(bool resizable)
{
    resizable_ = resizable;
    // Fixed at the window itself, menu bar included, so that the window
    // manager offers no resizing either.
    widget_->layout()->setSizeConstraint(resizable ? QLayout::SetDefaultConstraint : QLayout::SetFixedSize);
    if (resizable) {
        content_->setMinimumSize(0, 0);
        content_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        // Pins the content at its current size; SetSize pins it again at each new size.
        content_->setFixedSize(content_->size());
    }
}

void Window::SetMinimumSize(int width, int height)
{
    // Limits apply only while the window is resizable; a fixed window ignores them.
    if (resizable_)
        content_->setMinimumSize(width, height);
}

void Window::SetMaximumSize(int width, int height)
{
    if (resizable_)
        content_->setMaximumSize(width, height);
}

void Window::SetFrameButtons(bool closeBox, bool minimizeBox, bool maximizeBox)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags.setFlag(Qt::WindowCloseButtonHint, closeBox);
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimizeBox);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximizeBox);
    widget_->setWindowFlags(flags);
}

void Window::SetMenuBar(MenuBar *bar)
{
    menuBar_ = bar;
    // The content size is taken before the bar changes and set again after, so adding or removing
    // a bar changes the outer height, not the content.
    int width = Width(), height = Height();
    widget_->setMenuBar(bar ? bar->CreateMenuBarWidget(widget_) : nullptr);
    if (bar)
        bar->AddShortcutsTo(widget_);
    SetSize(width, height);
}

void Window::Show()
{
    // A handler that resumes after its window was closed must not bring it back.
    if (closing_)
        return;
    // Before the window has opened, Show only records the wish, and RaiseOpen shows it then.
    visible_ = true;
    if (opened_)
        showWidget();
}

void Window::showWidget()
{
    // Centred on the primary screen only if no position was set yet. A 400 by 300 window on an
    // area from 0, 0 of 1920 by 1040, whose QRect centre is 959, 519, goes to 759, 369.
    if (!placed_ && placement_ == Placement::Centered) {
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            QRect area = screen->availableGeometry();
            QSize size = widget_->sizeHint().expandedTo(widget_->size());
            widget_->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    }
    placed_ = true;
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void Window::Close()
{
    if (closing_)
        return;
    // Set before the handler runs, so that Close and Show from inside Event_Close do nothing and
    // lookups no longer list the window.
    closing_ = true;
    Dispatch([this] { Event_Close(); });
    widget_->hide();
}

Control *Window::ControlNamed(const QString &name, int index) const
{
    // A negative index matches the first control of that name, whatever its index.
    for (Control *c : order_) {
        if (c->Name() == name && (index < 0 || c->Index() == index))
            return c;
    }
    return nullptr;
}

PushButton *Window::DefaultButton() const
{
    // The first default button in creation order wins.
    for (Control *c : order_) {
        auto *button = dynamic_cast<PushButton *>(c);
        if (button && button->Default())
            return button;
    }
    return nullptr;
}

QWidget *Window::Widget() const
{
    return widget_;
}

bool Window::Event_KeyDown(const QString &)
{
    return false;
}

void Window::Build(Window *window)
{
    // The order matters: controls exist only after CreateControls, the tab order needs their
    // widgets, and Open comes last, or is deferred while the runtime has not opened.
    window->Layout();
    window->CreateControls();
    window->applyTabOrder();
    if (Runtime::Opened())
        window->RaiseOpen();
    else
        Runtime::DeferOpen(window);
}

Window *Window::OpenWindowOfClass(const std::type_info &type)
{
    // typeid of the object gives its dynamic type, so only an exact class match counts, not a
    // subclass.
    for (Window *w : alive) {
        if (!w->closing_ && std::type_index(typeid(*w)) == std::type_index(type))
            return w;
    }
    return nullptr;
}

std::vector<Window *> Window::OpenWindows()
{
    std::vector<Window *> open;
    for (Window *w : alive) {
        if (!w->closing_)
            open.push_back(w);
    }
    return open;
}

bool Window::IsAlive(const Window *window)
{
    return std::find(alive.begin(), alive.end(), window) != alive.end();
}

void Window::ReleaseAll()
{
    // Each delete removes the window from alive in its destructor, so the loop ends; the newest
    // window goes first.
    while (!alive.empty())
        delete alive.back();
}

void Window::RaiseOpen()
{
    // Runs once per window.
    if (opened_)
        return;
    opened_ = true;
    Dispatch([this] {
        for (Control *c : order_) {
            // A control's Open handler may close the window; the remaining controls then get no
            // Open, and the window is neither shown nor sent Event_Open.
            if (closing_)
                return;
            c->Raise(c->Open);
        }
        if (closing_)
            return;
        if (visible_)
            showWidget();
        Event_Open();
    });
}

bool Window::KeyPressed(QKeyEvent *event)
{
    // Keyboard gets the event's modifiers for the length of the handler.
    Keyboard::BeginKeyEvent(event->modifiers());
    bool handled = Dispatch([&] { return Event_KeyDown(keyText(event)); });
    Keyboard::EndKeyEvent();
    // A closing window swallows the key, so nothing else acts on it.
    if (handled || closing_)
        return true;
    // Return or Enter that the window left unhandled pushes the default button, if there is one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (PushButton *button = DefaultButton()) {
            button->Push();
            return true;
        }
    }
    return false;
}

void Window::adopt(Control *control, const QString &name, int left, int top, int width, int height,
                   Control *parent, int index)
{
    controls_.emplace_back(control);
    // order_ keeps creation order, which lookups, Open and the tab order follow.
    order_.push_back(control);
    // A child of another control goes into that control's widget, and the parent's Left and Top
    // are passed along too.
    QWidget *parentWidget = parent ? parent->Widget() : content_;
    control->attach(this, parentWidget, name, index, left, top, width, height, parent ? parent->Left() : 0,
                    parent ? parent->Top() : 0);
}

void Window::leave()
{
    --busy_;
    // A release is posted only at the outermost leave of a closing window, and only once until it
    // runs.
    if (busy_ == 0 && closing_ && !releasePosted && qApp) {
        // Released from the event loop, never from inside one of its own
        // handlers or a signal of one of its widgets.
        releasePosted = true;
        QMetaObject::invokeMethod(qApp, &Window::releaseClosed, Qt::QueuedConnection);
    }
}

void Window::releaseClosed()
{
    releasePosted = false;
    // Collected first, because each delete changes alive.
    std::vector<Window *> done;
    for (Window *w : alive) {
        if (w->closing_ && w->busy_ == 0)
            done.push_back(w);
    }
    for (Window *w : done)
        delete w;
}

void Window::applyTabOrder()
{
    // Keyboard order by tab index, within each container.
    std::vector<Control *> focusable;
    for (Control *c : order_) {
        // Only widgets that take focus by Tab get a place in the chain.
        if (c->Widget()->focusPolicy() & Qt::TabFocus)
            focusable.push_back(c);
    }
    // Lists the tabIndex of the widget and of each ancestor that has one, outermost first, so that
    // a container's index keeps its children together: [2, 0] comes before [3, 1].
    auto path = [](Control *c) {
        std::vector<int> indices;
        for (QWidget *w = c->Widget(); w; w = w->parentWidget()) {
            QVariant tab = w->property("tabIndex");
            if (tab.isValid())
                indices.insert(indices.begin(), tab.toInt());
        }
        return indices;
    };
    // Set before sorting, since path reads these properties from ancestors too.
    for (Control *c : order_)
        c->Widget()->setProperty("tabIndex", c->TabIndex());
    // Stable, so equal paths keep creation order.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [&](Control *a, Control *b) { return path(a) < path(b); });
    // Chains each focusable widget to the next one.
    for (size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1]->Widget(), focusable[i]->Widget());
}
