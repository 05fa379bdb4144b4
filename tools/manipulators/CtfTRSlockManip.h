// The pin tool: a point of the selected object (a vertex handle or a point
// of its surface) is dragged onto a destination, then a second, a third and
// a fourth. Each pinned point locks one more degree of the placement: the
// first translates (and turns face to face with a destination face), the
// second turns about the first and may stretch, the third hinges about the
// axis of the first two and may stretch a second axis, the fourth stretches
// the last axis. The whole sequence is committed as one undoable transform.
#pragma once

#include "mesh/CqvTopoMesh.h"
#include "tools/core/Ctf3DSnapEvent.h"
#include "tools/manipulators/CtfManipTransformGeneral.h"

#include <array>

class CsgMesh;

class CtfTRSlockManip : public CtfManipTransformGeneral {
public:
    CtfTRSlockManip();
    ~CtfTRSlockManip() override;

    const char* GetClassName() const override { return "CtfTRSlockManip"; }

    // Scene object.
    void DrawLocal(CsgDrawContext& context, CsgMaterial* material) override;
    void DrawHover(CsgDrawContext& context) override;
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    bool TracksHover() const override { return true; }
    bool IsDisplayed() const override { return m_active; }
    Vect CollectTargets(bool atPivot) override;
    virtual void SetTarget(CsgTransformed* entity);
    virtual void Commit();

    // Tool.
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent&) override {}
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Deactivate() override;
    std::int32_t GetHelpMessageId() const override { return 8000086; }

    // At a press without modifiers: a press that misses the object commits.
    void CommitIfMissed(const CqvToolEvent& event);
    void ResetLevel() { m_level = 1; }

    int GetLevel() const { return m_level; }
    CsgMesh* GetPinTarget() const { return m_pinTarget; }
    bool IsSnapped() const { return m_snapped; }
    const Vect& GetDestination() const { return m_destination; }
    // Pin n (1 to 4) in the target's space.
    const Vect& GetPin(int n) const { return m_pin[static_cast<std::size_t>(n - 1)]; }
    const CsgTransformParams& GetHistory(int entry) const { return m_history[static_cast<std::size_t>(entry)]; }
    int GetFirstScaleAxis() const { return m_firstScaleAxis; }
    int GetSecondScaleAxis() const { return m_secondScaleAxis; }
    bool IsHandleHovered() const { return m_handleHovered; }

    // The world size that keeps the handles at a constant screen size.
    double HandleScale(CsgDrawContext& context, const Vect& point) const;

private:
    // The pin a picked point acts on.
    int PinLevelFor(const Vect& point) const;
    // Index of the handle under a viewport point, -1 when none.
    int PickHandle(const CqvPoint& point, CsgDrawContext& context);
    void UpdatePlacement();
    // The object's world placement as the pin sequence leaves it.
    void ApplyToTarget(const CsgTransformParams& transform);
    // A world point in the target's space under a transform of it.
    Vect ToLocal(const CsgTransformParams& transform, const Vect& world) const;
    void DrawHandles(CsgDrawContext& context, bool filled, int only);
    void DrawPins(CsgDrawContext& context, const unsigned char highlight[3]);
    void DrawMarker(CsgDrawContext& context, const Vect& local);
    bool CanScale() const;

    bool m_snapped = false;
    bool m_dragging = false;
    CqvTopoMesh m_geometry;
    CsgMesh* m_pinTarget = nullptr;
    std::array<Vect, 4> m_pin{};
    std::array<Vect, 4> m_pinWorld{};
    Vect m_pinDirection{0.0, 0.0, 0.0};
    Vect m_pinVector{0.0, 0.0, 0.0};
    Vect m_destination{0.0, 0.0, 0.0};
    std::array<CsgTransformParams, 6> m_history{};
    int m_firstScaleAxis = 0;
    int m_secondScaleAxis = 0;
    int m_level = 1;
    bool m_handleHovered = false;
    bool m_surfaceHovered = false;
    int m_hoveredVertex = -1;
    Ctf3DSnapEvent m_surfaceSnap;
    Ctf3DSnapEvent m_destinationSnap;
};
