#include "platform/win/pfPopupMenu.h"

namespace {
pfPopupMenuHandler& Handler() {
    static pfPopupMenuHandler handler;
    return handler;
}
} // namespace

void pfSetPopupMenuHandler(pfPopupMenuHandler handler) {
    Handler() = std::move(handler);
}

void pfTrackPopupMenu(int menuId, POINT screen) {
    if (const pfPopupMenuHandler& handler = Handler())
        handler(menuId, screen);
}
