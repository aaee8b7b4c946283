#pragma once

#include <dlfcn.h>

namespace tollvane::test
{
// A bare X server (Xvfb without a window manager) lacks atoms such as WM_PROTOCOLS until some
// client creates them, and JUCE sets window properties with them. A JUCE application installs an
// X error handler that ignores the refused requests; a test process is no application, so Xlib's
// default handler would end it. This installs the same kind of handler, once, through the libX11
// that JUCE has already loaded.
inline void ignoreXErrorsLikeAnApplication()
{
    static const bool installed = []
    {
        auto* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (x11 == nullptr)
            return false;
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);
        if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*)
                 { return 0; });
        dlclose (x11);
        return true;
    }();
    (void) installed;
}
} // namespace tollvane::test
