// What a tool reaches of a 3D view of the application: its drawing state and
// camera, the look-through lock, its size, rectangle picking and a redraw.
// The application's 3D views implement it; tools sit below them.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvRect.h"
#include "tools/core/CtfGuidingLine.h"

class CsgCamera;
class CsgDrawContext;
class CsgTransformed;

class Ctf3DView_Itf {
public:
    // Forgets the view wherever the tools remember it (the zoom toggle).
    virtual ~Ctf3DView_Itf();

    virtual CsgDrawContext* GetDrawContext() = 0;
    // The camera the view works with (its free camera or the shot camera it
    // looks through).
    virtual CsgCamera* GetWorkingCamera() = 0;
    // Locked to the camera it looks through.
    virtual bool IsViewLocked() const = 0;
    virtual CsgCamera* GetLookThroughCamera() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The scene objects inside a window rectangle; false when none.
    virtual bool GetObjectsInRect(const CqvRect& rect, CqvCollection<CsgTransformed*>& objects) = 0;
    virtual void Redraw() = 0;
    // Looking through a camera and the lock to it; views without cameras
    // ignore them.
    virtual void LookThrough(CsgCamera*) {}
    // False when the view refuses (nothing looked through; an unpositioned
    // shot camera cannot be left).
    virtual bool LockView() { return false; }
    virtual bool UnlockView() { return false; }
    // The lines of sight of the selected locator's markers that the last
    // draw pass recorded; the marker tools hand them to their magnifier.
    virtual GuidingLines GetGuidingLines() const { return {}; }
};
