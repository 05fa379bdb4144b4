// Small helpers of the window layer: hover tracking of panes, key state,
// cursor placement and the screen rectangle.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"

// One hover step: the pane under the cursor gets OnMouseHover when it is the
// one found last time; otherwise the last one gets OnMouseLeave (when its
// window still exists) and the new one OnMouseEnter. Nothing while a drag
// and drop is under way.
void TrackHover();
// Forgets the pane found last.
void ResetHoverTracking();
// A letter or digit is looked up as the key that types it; other codes are
// virtual keys. True when that key is down.
bool IsKeyDown(int key);
void SetCursorPos(CqvPoint screen);
// (0, 0, screen width, screen height); true.
bool GetScreenRect(CqvRect& rect);
