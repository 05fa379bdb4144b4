// The modeling tool that draws polygons: each release in a 3D view adds a
// corner (a free or snapped point, a border vertex of the selected mesh, both
// ends of a border edge, a locator), a tesselated preview follows the cursor,
// and Enter or a double click makes the face through the scene kernel as one
// undoable step, on the selected mesh or as a new object. Enter on a border
// vertex with fewer than three corners fills the hole it lies on. While the
// user-defined working plane is being defined, its events go to the
// working-plane definition instead.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "tools/modelling/CtfWorkingPlaneTool.h"

#include <array>
#include <vector>

class CqvVertex;

class CtfCreateFaceTool : public CtfWorkingPlaneTool {
public:
    static constexpr std::int32_t kCursor = 141;
    static constexpr std::int32_t kHelpMessage = 8000083;

    CtfCreateFaceTool();
    ~CtfCreateFaceTool() override;

    const char* GetClassName() const override { return "CtfCreateFaceTool"; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }

    void Refresh() override;
    void OnToolPropertiesChanged() override;
    void ShowAssistantTexts() override;
    void UpdateStatus() { ShowAssistantTexts(); }

    void AppendPoint(const CsgIntersectionElement& element);
    void PrependPoint(const CsgIntersectionElement& element);
    void ReversePoints();
    // The point moved along the normal of the first three corners' plane onto it.
    bool ProjectOnStartPlane(const Vect& point, Vect& out) const;
    void ConstrainToFacePlane();
    bool IsSnapUsable() const;
    bool CreateFace(bool smooth);
    void SmoothOutline();
    void FillHole(CqvVertex* vertex);
    void ResetFaceCreation();

    const std::vector<CsgIntersectionElement>& GetFacePoints() const { return m_facePoints; }
    const CsgIntersectionElement& GetCursorElement() const { return m_cursorElement; }
    bool HasCursorPoint() const { return m_hasCursorPoint; }
    CsgMesh* GetTargetMesh() const { return m_targetMesh; }

private:
    // A mesh vertex by its mesh's id and its index: an undo that takes the
    // vertex away leaves nothing dangling.
    struct VertexRef {
        int meshId = -1;
        int index = -1;
        bool IsSet() const { return index >= 0; }
        bool operator==(const VertexRef& other) const {
            return meshId == other.meshId && index == other.index;
        }
    };
    static VertexRef Ref(CsgMesh* mesh, CqvVertex* vertex);
    // Null when the mesh or the vertex is gone.
    static CqvVertex* Resolve(const VertexRef& ref);

    int TargetId() const;
    // A target that left the document gives way to the selection.
    void CheckTarget();
    void ReadTarget();
    CsgIntersectionElement VertexElement(CqvVertex* v) const;
    void AddToReferences(const Vect& point);
    void ClickEdge(int edgeIndex);
    // Builds the preview triangles of the corners; false when none.
    bool Tesselate(std::vector<std::array<int, 3>>& triangles) const;
    void DrawPreview(CsgDrawContext& context);

    CsgMesh* m_targetMesh = nullptr;
    int m_targetMeshId = -1;
    std::vector<CsgIntersectionElement> m_facePoints;
    // 1 appended at the end, 0 inserted at the front.
    std::vector<int> m_additionEnds;
    CsgIntersectionElement m_cursorElement;
    bool m_hasCursorPoint = false;
    bool m_closeRequested = false;
    Ctf3DView_Itf* m_faceView = nullptr;
    VertexRef m_chainFront;
    VertexRef m_chainBack;
    VertexRef m_edgePairFirst;
    VertexRef m_edgePairSecond;
    bool m_orientToCamera = true;
};
