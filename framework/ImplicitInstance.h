#pragma once

#include "Runtime.h"
#include "Window.h"

#include <type_traits>

// The one instance of a class that the program reaches by the class name:
//     class WindowPrefs : public Window, public ImplicitInstance<WindowPrefs>
//     WindowPrefs::Instance()->Show();
// For a window class, Instance() returns the open window of that class, or
// builds a new one (settings, controls, the controls' Open events, then the
// window's Open); after the window has closed, the next use builds a new one.
// Existing() returns the open window without ever building one.
// For any other class, the instance is made on first use and kept until the
// program ends.
template <class T> class ImplicitInstance
{
public:
    static T *Instance()
    {
        if constexpr (std::is_base_of_v<Window, T>) {
            if (T *open = Existing())
                return open;
            T *window = new T();
            Window::Build(window);
            return window;
        } else {
            if (!kept()) {
                kept() = new T();
                Runtime::AtFinalize([] {
                    delete kept();
                    kept() = nullptr;
                });
            }
            return kept();
        }
    }

    static T *Existing()
    {
        if constexpr (std::is_base_of_v<Window, T>)
            return static_cast<T *>(Window::OpenWindowOfClass(typeid(T)));
        else
            return kept();
    }

private:
    static T *&kept()
    {
        static T *instance = nullptr;
        return instance;
    }
};
