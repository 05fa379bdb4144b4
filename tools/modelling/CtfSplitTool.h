// Cuts one face of the selected mesh along a clicked polyline: it starts at
// a vertex or an edge point of the face, passes through points inside it
// and ends at a vertex or edge point of the same face. Points inside one
// face alone, closed with Enter or a double click, cut a face out of it; an
// edge point alone and Enter insert a vertex. Each change is one undo step.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "tools/core/CtfTool.h"

class CqvEdge;
class CqvFace;
class CqvVertex;
class CsgDrawContext;
class CsgMesh;

class CtfSplitTool : public CtfTool {
public:
    static constexpr int kToolType = 7;
    static constexpr std::int32_t kCursor = 104;
    static constexpr std::int32_t kHelpMessage = 8000079;

    // A vertex, or a point (object space) on an edge.
    struct End {
        CqvVertex* vertex = nullptr;
        CqvEdge* edge = nullptr;
        Vect point;
        bool IsSet() const { return vertex != nullptr || edge != nullptr; }
    };

    CtfSplitTool();

    const char* GetClassName() const override { return "CtfSplitTool"; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void Refresh() override;
    void ShowAssistantTexts() override;
    virtual void CutInnerFace();

    void FindSplitObject();
    CsgMesh* GetSplitObject() const { return m_splitObject; }
    const End& GetFirstEnd() const { return m_first; }
    bool IsHoverValid() const { return m_hoverValid; }
    bool IsInnerMode() const { return m_innerMode; }
    int GetInnerPointCount() const { return m_innerPoints.GetCount(); }
    int GetWorldPointCount() const { return m_worldPoints.GetCount(); }

private:
    void ClearHover();
    // The element under the cursor and whether a press may take it.
    void UpdateHover(const CqvToolEvent& event);
    void ClearSplitState();
    // The hover candidate's refusal rules; true when it may be clicked.
    bool AcceptsVertex(CqvVertex* vertex) const;
    bool AcceptsEdge(CqvEdge* edge) const;
    bool AcceptsFace(CqvFace* face) const;
    void AddWorldPoint(const Vect& local);
    void MakeSplit(const CqvToolEvent& event);
    void SnapAt(const CqvToolEvent& event, CsgTransformed* preferred);
    // The face being split, or the faces at the first end, see-through.
    void DrawFaces(CsgDrawContext& context, const unsigned char rgb[3]);
    // The centre of the face or edge under the cursor, with centre snapping.
    void DrawSnapCentre();
    void DrawSelectedVertices();

    CsgMesh* m_splitObject = nullptr;
    CqvFace* m_splitFace = nullptr;
    End m_first;
    End m_second;
    struct Hover {
        CsgMesh* object = nullptr;
        CqvFace* face = nullptr;
        CqvEdge* edge = nullptr;
        CqvVertex* vertex = nullptr;
        Vect point;
    } m_hover;
    bool m_hoverValid = false;
    CqvCollection<Vect> m_innerPoints;
    CqvCollection<Vect> m_worldPoints;
    CqvCollection<CqvFace*> m_innerFaces;
    bool m_innerMode = false;
    CqvFace* m_innerFace = nullptr;
    bool m_justSplit = false;
};
