// Context menus: the window layer asks for a menu resource at a screen point;
// the backend that owns real menus loads, relabels and tracks it. Without a
// backend nothing is shown.
#pragma once

#include "platform/win/pfWinTypes.h"

#include <functional>

using pfPopupMenuHandler = std::function<void(int menuId, POINT screen)>;

// An empty handler removes the current one.
void pfSetPopupMenuHandler(pfPopupMenuHandler handler);
// Shows the first sub-menu of menu resource menuId at the screen point,
// tracked with the right button; the chosen command reaches the main window.
void pfTrackPopupMenu(int menuId, POINT screen);
