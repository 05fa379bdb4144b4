// Tests that need a display run on the Xvfb server that CTest started for
// them (its display name in $TF_XVFB_STATE/display), on Qt's xcb platform with
// Mesa's software renderer. Run by hand they use $DISPLAY. Without a display
// Qt stays offscreen and the tests skip (pfHasTestDisplay).
#include "pfXvfbTest.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bool g_display = false;

const bool g_environment = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    unsetenv("EGL_PLATFORM");
    if (const char* state = std::getenv("TF_XVFB_STATE")) {
        std::ifstream in(std::string(state) + "/display");
        std::string name;
        if (in >> name && !name.empty())
            setenv("DISPLAY", name.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    if (const char* name = std::getenv("DISPLAY"); name && *name) {
        // Qt ends the process when it cannot reach the display; ask first.
        xcb_connection_t* connection = xcb_connect(name, nullptr);
        g_display = connection && !xcb_connection_has_error(connection);
        if (connection)
            xcb_disconnect(connection);
    }
    setenv("QT_QPA_PLATFORM", g_display ? "xcb" : "offscreen", 1);
    return true;
}();

} // namespace

bool pfHasTestDisplay() {
    (void)g_environment;
    return g_display;
}

extern "C" const char* __lsan_default_options() {
    return "suppressions=" TF_LSAN_SUPPRESSIONS;
}
