/*
 * Writes the input to a scratch file and has the frame code read it in two ways. First
 * ComputePlacement runs against each screen of a fixed table, and these results alone decide the
 * answer. Then a real frame with one docked panel loads the same file, which exercises the loading
 * without checking its outcome.
 */
#include "toolkit/fuzz/FrameSettingsFuzzEntry.h"

#include "toolkit/core/CbnWnd.h"
#include "toolkit/frames/CtkFrameWnd.h"
#include "toolkit/toolbars/CtkWndBar.h"

#include "foundation/text/CqvString.h"
#include "platform/files/CpfIniFile.h"
#include "platform/files/pfFuzzScratch.h"
#include "platform/qt/CpfQtBackend.h"

#include <climits>
#include <cstdio>
#include <string>

namespace {

struct Screen {
    int width, height, workLeft, workTop, icon;
};

// Screens of every kind, the odd ones included: no size, one pixel, far off
// the origin, the largest sizes there are.
constexpr Screen kScreens[] = {{1280, 1024, 0, 0, 32},
                               {1600, 1200, 40, 30, 32},
                               {0, 0, 0, 0, 0},
                               {1, 1, -5, -5, 32},
                               {3840, 2160, -1920, 0, 48},
                               {INT_MAX, INT_MAX, 0, 0, 0},
                               {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN}};

bool WriteScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(data, 1, size, out) == size;
    // fclose comes first so that the file is closed even after a short write; it also reports
    // bytes that failed to flush.
    return std::fclose(out) == 0 && written;
}

} // namespace

bool tkFuzzFrameSettings(const std::uint8_t* data, std::size_t size) {
    // Qt needs its application object before the first widget is made.
    CpfQtBackend::EnsureApplication();
    const std::string& path = pfFuzzScratchPath("/tmp/tfframe-fuzz-XXXXXX");
    if (!WriteScratch(path, data, size))
        return true; // nothing was read
    bool sound = true;
    CpfIniFile settings;
    settings.Read(path);
    for (const Screen& s : kScreens) {
        CtkFramePlacement placement;
        // No placement was produced for this screen, so there is nothing to test.
        if (!CtkFrameWnd::ComputePlacement(settings, s.width, s.height, s.workLeft, s.workTop, s.icon, s.icon,
                                           placement))
            continue;
        // Once false, sound stays false. The right and bottom edges are not tested.
        sound = sound && placement.rect.left() >= s.workLeft && placement.rect.top() >= s.workTop &&
                placement.rect.width() >= 0 && placement.rect.height() >= 0;
    }
    // The frame itself reads the file as it starts: placement, bar layouts,
    // the size of a docked panel.
    CtkFrameWnd frame(path);
    auto* panel = new CtkWndBar;
    // Docked before the layouts are loaded, so that they meet a frame with a panel in it. A panel
    // that could not be created is never docked and is deleted here.
    if (panel->Create(&frame, new CbnWnd, CqvString("Panel"), 1))
        frame.DockPanel(panel, Qt::LeftDockWidgetArea);
    else
        delete panel;
    frame.PreCreateWindow();
    frame.LoadBarStates();
    return sound;
}
