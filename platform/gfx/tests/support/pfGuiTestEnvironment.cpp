// Drawing tests run on Qt's offscreen platform, never on a display, and tell
// the leak checker about what Qt and fontconfig keep until the process ends.
#include <cstdlib>

namespace {
const bool g_offscreen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return true;
}();
} // namespace

extern "C" const char* __lsan_default_options() {
    return "suppressions=" TF_LSAN_SUPPRESSIONS;
}
