// The selection tool of the shot strips: clicks and rubber bands pick shots
// in the strip (one at a time or several, as the strip's selection mode
// says), a pick in single mode also selects the shot in the document, a
// drag carries the shot's camera to a 3D view and a double click makes the
// active 3D view look through it, locked.
#pragma once

#include "toolkit/views/CqvImageStripToolSelect.h"

#include <cstdint>

class Ctf2DShotsView;
class CsgCamera;

class Ctf2DShotsViewTool : public CqvImageStripToolSelect {
public:
    Ctf2DShotsViewTool();
    ~Ctf2DShotsViewTool() override;
    const char* GetClassName() const override { return "Ctf2DShotsViewTool"; }

    // The kernel of the open document; null without one.
    CqvKernel* GetKernel() override;
    // The left button without right, middle, Alt or the fourth modifier, in a strip.
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void Paint(Cqv2DDraw* draw) override;

    bool IsBandPending() const { return bandPending; }
    bool IsBandActive() const { return bandActive; }
    bool IsBandMoved() const { return bandMoved; }

    // The scene camera of a shot, null when there is none.
    static CsgCamera* FindShotCamera(CqvKernel* kernel, std::int32_t shotId);

private:
    void SelectShot(Ctf2DShotsView* strip, std::int32_t shotId);
    void CloseBand();

    bool bandPending = false;
    bool bandActive = false;
    bool bandMoved = false;
};
