/*
 * Creates the Qt application object on demand, through a registered factory or as a plain
 * QGuiApplication, after loading the font rules. A factory must be set before the first
 * pfEnsureGuiApp call that finds no application.
 */
#include "platform/gfx/pfGfxApp.h"

#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <mutex>

void pfLoadFontRules() {
    static std::once_flag once;
    std::call_once(once, [] {
        FcConfig* config = FcConfigGetCurrent();
        if (config)
            FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(pfFontRules()), FcTrue);
    });
}

namespace {
void (*g_factory)() = nullptr;
} // namespace

void pfSetGuiAppFactory(void (*factory)()) {
    g_factory = factory;
}

void pfEnsureGuiApp() {
    if (QCoreApplication::instance())
        return;
    pfLoadFontRules();
    // Without a display, Qt's default platform plugin would abort the process; an explicit choice
    // is kept.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (g_factory) {
        g_factory();
        return;
    }
    // Kept to the end of the process: Qt tears fonts down after the statics.
    static int argc = 1;
    // Static because Qt keeps referring to argc and argv.
    static char name[] = "tessaform";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
