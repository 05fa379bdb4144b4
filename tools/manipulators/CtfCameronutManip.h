// The navigation gizmo of the 3D views: a ring in the middle of the view
// whose grips, ring and inner and outer areas are seven parts, each handing
// the drag to one navigation tool (orbit, dolly, pan, roll, snap orbit, zoom,
// image pan), and a small circle in the bottom-right corner that shows or
// hides the ring. It is switched on while the ring is shown, so that the
// tool controller hands it the events of the view.
#pragma once

#include "foundation/geometry/CqvRect.h"
#include "tools/manipulators/CtfManip.h"

#include <array>
#include <memory>

class CsgDrawContext;

class CtfCameronutManip : public CtfManip {
public:
    // Parts.
    static constexpr int kNone = 0;
    static constexpr int kOrbit = 1;
    static constexpr int kDolly = 2;
    static constexpr int kPan = 3;
    static constexpr int kRoll = 4;
    static constexpr int kSnapOrbit = 5;
    static constexpr int kZoom = 6;
    static constexpr int kImagePan = 7;

    // Left, bottom, right, top in viewport pixels (y upwards).
    struct Square {
        int left = 0, bottom = 0, right = 0, top = 0;
    };

    CtfCameronutManip();
    ~CtfCameronutManip() override;

    const char* GetClassName() const override { return "CtfCameronutManip"; }

    // Scene object.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void DrawHover(CsgDrawContext&) override {}
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    bool TracksHover() const override { return true; }
    bool IsDisplayed() const override { return m_visible; }

    // Tool.
    bool AcceptsEvent(const CqvToolEvent&) override { return IsActive(); }
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent&) override {}
    void OnKeyUp(const CqvToolEvent&) override {}
    void OnKeyDown(const CqvToolEvent& event) override;

    bool IsVisible() const { return m_visible; }
    // Shows or hides the ring; the gizmo takes the view's events while shown.
    void SetVisible(bool on);
    int GetActivePart() const { return m_activePart; }
    bool IsCornerHovered() const { return m_cornerHovered; }
    // The tool of a part, null when that tool is not built.
    CqvTool* GetPartTool(int part) const;

    static Square GetCornerSquare(const CsgDrawContext& context);
    static Square GetRingSquare(const CsgDrawContext& context);
    static double GetRingRadius(const CsgDrawContext& context);
    void DrawInViewport(CsgDrawContext& context, const Square& square, bool corner);
    void DrawRing();
    bool PickPart(const CqvPoint& point, CsgDrawContext& context);

private:
    bool m_visible = false;
    // Orbit, dolly, pan, roll, snap orbit, zoom and image pan, in part order.
    std::array<std::unique_ptr<CqvTool>, 7> m_tools;
    int m_activePart = kNone;
    bool m_cornerHovered = false;
    unsigned int m_ringList = 0;
};
