// OpenGL tests draw with Mesa's software renderer on a surfaceless display,
// never on a screen, and tell the leak checker about what Mesa and fontconfig
// keep until the process ends.
#include <cstdlib>

namespace {
const bool g_software = [] {
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("EGL_PLATFORM", "surfaceless", 1);
    return true;
}();
} // namespace

extern "C" const char* __lsan_default_options() {
    return "suppressions=" TF_LSAN_SUPPRESSIONS;
}
