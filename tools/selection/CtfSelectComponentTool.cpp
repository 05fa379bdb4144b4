/*
 * Selects faces, edges or vertices of meshes by click or by rectangle, for the one kind given at
 * construction. Pointer moves keep the hovered mesh and component up to date through the snap, the
 * press stores a point, and the drag decides whether a rectangle has begun. OnButtonUp reads that
 * state and the Shift and Ctrl keys, then adds to, removes from, replaces or clears the selection.
 * The changes go through the scene kernel, and the methods that make them do nothing when there is
 * none.
 */
#include "tools/selection/CtfSelectComponentTool.h"

#include "scene/kernel/CsgKernel.h"
#include "tools/selection/tfSelectionSupport.h"

using namespace tfselect;

CtfSelectComponentTool::CtfSelectComponentTool(int kind) : m_kind(kind) {
    SetOption(kDrawsWithContent, true);
    m_snap.targetMask = kind;
}

CtfSelectComponentTool::~CtfSelectComponentTool() = default;

int CtfSelectComponentTool::PickMode() const {
    switch (m_kind) {
    case kFaces:
        return 4;
    case kEdges:
        return 5;
    // Any kind other than faces and edges is treated as vertices, here and in the other branches
    // on m_kind.
    default:
        return 6;
    }
}

void CtfSelectComponentTool::OnButtonDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    // Kept in viewport coordinates, like the drag and release points it is compared with.
    m_pressPoint = view->GetDrawContext()->ToViewportPoint(event.GetPosition());
    m_rectangle = false;
}

void CtfSelectComponentTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    const CqvPoint p = view->GetDrawContext()->ToViewportPoint(event.GetPosition());
    // Both coordinates must differ from the press. From (100, 100), a drag to (140, 100) is still
    // a click and one to (140, 101) is a rectangle. Once set, the flag stays until the next press,
    // even if the pointer returns.
    if (p.x != m_pressPoint.x && p.y != m_pressPoint.y)
        m_rectangle = true;
}

void CtfSelectComponentTool::OnMouseMove(const CqvToolEvent& event) {
    UpdateHover(event);
}

void CtfSelectComponentTool::UpdateHover(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CqvDatabase* db = Database();
    if (view == nullptr || db == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    m_snap.targetMask = m_kind;
    Vect point;
    CsgMesh* mesh = nullptr;
    void* component = nullptr;
    if (m_snap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, point, nullptr, nullptr, false) &&
        m_snap.hitEntity != nullptr && m_snap.GetHitKind() == m_kind) {
        // The hit entity is looked up again by id in the database; one that is missing or not a
        // mesh leaves no hover.
        mesh = dynamic_cast<CsgMesh*>(db->GetEntity(m_snap.hitEntity->GetId()));
        const int index = m_snap.GetHitElementIndex();
        if (mesh != nullptr) {
            if (m_kind == kFaces)
                component = mesh->GetFace(index);
            else if (m_kind == kEdges)
                component = mesh->GetEdge(index);
            else
                component = mesh->GetVertex(index);
        }
        // Keeps the pair consistent: the mesh and the component are either both set or both null.
        if (component == nullptr)
            mesh = nullptr;
    }
    // Redraws only when the component changes, since this runs at every pointer move.
    const bool changed = component != m_hoveredComponent;
    m_hoveredMesh = mesh;
    m_hoveredComponent = component;
    if (changed)
        RedrawAllViews();
}

// The component is stored without its type, so these casts are valid only while m_kind is the kind
// UpdateHover stored it under. Without a hover the result is -1.
int CtfSelectComponentTool::IndexOfHovered() const {
    if (m_hoveredMesh == nullptr || m_hoveredComponent == nullptr)
        return -1;
    if (m_kind == kFaces)
        return m_hoveredMesh->IndexOfFace(static_cast<CqvFace*>(m_hoveredComponent));
    if (m_kind == kEdges)
        return m_hoveredMesh->IndexOfEdge(static_cast<CqvEdge*>(m_hoveredComponent));
    return m_hoveredMesh->IndexOfVertex(static_cast<CqvVertex*>(m_hoveredComponent));
}

// The two collections run in parallel: indices[i] belongs to meshes[i], and a mesh appears once
// for each of its components.
void CtfSelectComponentTool::Edit(const CqvCollection<CsgMesh*>& meshes, const CqvCollection<int>& indices,
                                  bool select) {
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr)
        return;
    if (m_kind == kFaces)
        kernel->EditFacesSelection(meshes, indices, select);
    else if (m_kind == kEdges)
        kernel->EditEdgesSelection(meshes, indices, select);
    else
        kernel->EditVerticesSelection(meshes, indices, select);
}

void CtfSelectComponentTool::Edit(CsgMesh* mesh, int index, bool select) {
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr)
        return;
    if (m_kind == kFaces)
        kernel->EditFacesSelection(mesh, index, select);
    else if (m_kind == kEdges)
        kernel->EditEdgesSelection(mesh, index, select);
    else
        kernel->EditVerticesSelection(mesh, index, select);
}

void CtfSelectComponentTool::NewSingle(CsgMesh* mesh, int index) {
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr)
        return;
    if (m_kind == kFaces)
        kernel->NewFacesSelection(mesh, index);
    else if (m_kind == kEdges)
        kernel->NewEdgesSelection(mesh, index);
    else
        kernel->NewVerticesSelection(mesh, index);
}

void CtfSelectComponentTool::ResetSelection() {
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr)
        return;
    // The group joins both resets into one action. The test for a kernel comes before it, so no
    // return can leave the group open.
    kernel->BeginActionGroup(CqvString(""));
    if (m_kind == kFaces)
        kernel->ResetFacesSelection();
    else if (m_kind == kEdges)
        kernel->ResetEdgesSelection();
    else
        kernel->ResetVerticesSelection();
    kernel->ResetTransformedSelection();
    kernel->EndActionGroup();
}

void CtfSelectComponentTool::NewSelection(const CqvCollection<CsgMesh*>& meshes, const CqvCollection<int>& indices) {
    CsgKernel* kernel = GetSceneKernel();
    if (kernel == nullptr)
        return;
    kernel->BeginActionGroup(CqvString(""));
    if (m_kind == kFaces)
        kernel->NewFacesSelection(meshes, indices);
    else if (m_kind == kEdges)
        kernel->NewEdgesSelection(meshes, indices);
    else
        kernel->NewVerticesSelection(meshes, indices);
    kernel->EndActionGroup();
}

void CtfSelectComponentTool::OnButtonUp(const CqvToolEvent& event) {
    // The hover update and BeforeRelease run before the tests for a view and a scene, so
    // BeforeRelease is called even when the release then does nothing.
    if (UpdatesHoverAtRelease())
        UpdateHover(event);
    BeforeRelease();
    Ctf3DView_Itf* view = ViewOf(event);
    CsgScene* scene = GetScene();
    if (view == nullptr || scene == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    const bool shift = Shift(event);
    const bool ctrl = Ctrl(event);
    if (m_rectangle) {
        const CqvPoint release = context.ToViewportPoint(event.GetPosition());
        // A faces rectangle released on the press row or column is no
        // selection at all.
        if (m_kind == kFaces && (release.x == m_pressPoint.x || release.y == m_pressPoint.y))
            return;
        // For edges and vertices a rectangle without width or height is still searched.
        const CqvRect rect = RectangleOf(m_pressPoint, release);
        CqvCollection<CsgMesh*> meshes;
        CqvCollection<int> indices;
        // When meshes are already selected, only those are searched; otherwise the whole scene is.
        const std::vector<CsgMesh*> selected = SelectedMeshes();
        if (!selected.empty()) {
            for (CsgMesh* mesh : selected) {
                int mode = PickMode();
                CqvCollection<int> found;
                if (!mesh->SelectInRect(rect, context, mode, found))
                    continue;
                for (int i = 0; i < found.GetCount(); ++i) {
                    // The mesh is added again for each hit: found indices 2, 5 and 9 give three
                    // entries of the same mesh.
                    meshes.Add(mesh);
                    indices.Add(found[i]);
                }
            }
        } else {
            CqvCollection<CsgTransformed*> objects;
            CqvCollection<int> found;
            scene->SelectInRect(rect, context, objects, PickMode(), found);
            for (int i = 0; i < objects.GetCount(); ++i)
                if (auto* mesh = dynamic_cast<CsgMesh*>(objects[i])) {
                    // The object and its index are skipped or added together, so that the two
                    // collections stay aligned when an object is not a mesh.
                    meshes.Add(mesh);
                    indices.Add(found[i]);
                }
        }
        if (meshes.GetCount() > 0) {
            if (ctrl)
                Edit(meshes, indices, false);
            else if (shift)
                Edit(meshes, indices, true);
            else
                NewSelection(meshes, indices);
            RedrawAllViews();
            AfterRectangle(meshes, indices, ctrl);
        } else {
            // With Shift or Ctrl held, an empty rectangle leaves the selection as it was.
            if (!shift && !ctrl)
                ResetSelection();
            m_hoveredMesh = nullptr;
            m_hoveredComponent = nullptr;
            AfterEmptyRectangle();
        }
        return;
    }
    // A click makes no pick of its own but takes the hovered component, so its result is only as
    // recent as the last UpdateHover.
    const int index = IndexOfHovered();
    if (index >= 0) {
        if (shift)
            Edit(m_hoveredMesh, index, true);
        else if (ctrl)
            Edit(m_hoveredMesh, index, false);
        else
            NewSingle(m_hoveredMesh, index);
        AfterClick(m_hoveredMesh, index, shift, ctrl);
        RedrawAllViews();
        return;
    }
    // A plain click on nothing clears the selection; with Shift or Ctrl held it changes nothing.
    if (!shift && !ctrl) {
        ResetSelection();
        AfterEmptyClick();
        RedrawAllViews();
    }
}

void CtfSelectComponentTool::Deactivate() {
    // These are raw pointers into a mesh that may change while the tool is inactive, so they are
    // not kept.
    m_hoveredMesh = nullptr;
    m_hoveredComponent = nullptr;
    CtfTool::Deactivate();
}

void CtfSelectComponentTool::DrawInView(CqvView* view) {
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    // Draws from the snap's own state, which UpdateHover last refreshed, and not from the hovered
    // pointers.
    if (context != nullptr)
        m_snap.DrawFeedback(*context);
}
