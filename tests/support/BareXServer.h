#pragma once

#include <dlfcn.h>

namespace tollvane::test
{
// A bare X server (Xvfb without a window manager) lacks atoms such as WM_PROTOCOLS until some
// client creates them, and JUCE sets window properties with them. A JUCE application installs an
// X error handler that ignores the refused requests; a test process is no application, so Xlib's
// default handler would end it. This installs the same kind of handler through the libX11 that
// JUCE uses.
inline void ignoreXErrorsLikeAnApplication()
{
    // The same library JUCE loads on first use; it stays loaded for the process's life.
    static void* const x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (x11 == nullptr)
        return;
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);
    if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
        set ([] (void*, void*)
             { return 0; });
}
} // namespace tollvane::test
