// The desktop program: reads its arguments, makes sure there is an X
// display to open its windows on, and runs the application.
#include "app/shell/CtfApp.h"

#include "platform/qt/CpfQtBackend.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Qt ends the process when it cannot reach the display; ask first.
bool CanOpenDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return false;
    xcb_connection_t* connection = xcb_connect(name, nullptr);
    const bool ok = connection != nullptr && !xcb_connection_has_error(connection);
    if (connection != nullptr)
        xcb_disconnect(connection);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CtfApp::Options options;
    std::string error;
    if (!CtfApp::ParseArguments(args, options, error)) {
        std::fprintf(stderr, "Tessaform: %s\nusage: Tessaform [--no-splash] [--script FILE] [PROJECT]\n",
                     error.c_str());
        return 2;
    }
    // Qt runs on xcb; under Wayland that is XWayland's display.
    if (!CanOpenDisplay()) {
        std::fprintf(stderr, "Tessaform: no X display to open (set DISPLAY)\n");
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    CpfQtBackend::EnsureApplication();

    CtfApp app;
    app.SetOptions(options);
    if (!app.InitInstance()) {
        const int code = app.ExitInstance();
        return code != 0 ? code : 1;
    }
    const int code = app.Run();
    app.ExitInstance();
    return code;
}
