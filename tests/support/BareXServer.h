#pragma once

#include <dlfcn.h>

namespace tollvane::test
{
// A bare X server (Xvfb without a window manager) lacks atoms such as WM_PROTOCOLS until some
// client creates them, and JUCE sets window properties with them. A JUCE application installs an
// X error handler that ignores the refused requests; a test process is no application, so Xlib's
// default handler would end it. This installs the same kind of handler, once, through the libX11
// that JUCE uses.
inline void ignoreXErrorsLikeAnApplication()
{
    static const bool installed = []
    {
        // Loaded here if JUCE has not loaded it yet: it will find this same copy, and the handler
        // must be in place before the first window is made.
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (x11 == nullptr)
            return false;
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);
        if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*)
                 { return 0; });
        return true;
    }();
    (void) installed;
}
} // namespace tollvane::test
