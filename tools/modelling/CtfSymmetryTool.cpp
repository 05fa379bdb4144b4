/*
 * Lets the user drag a point onto a face of the first selected mesh, shows a plane there and
 * mirrors the mesh on Enter. Moving the mouse sets m_hover, and a drag does nothing without it. A
 * drag that hits a face records the centroid and normal in the mesh's space for the kernel call,
 * plus a world normal for the drawn plane. Releasing the button keeps the new point or returns to
 * the last kept one. UpdatePlaneTransform has to follow a change of point, normal or scale,
 * because the drawn plane takes its pose from the CsgPlane's own transform.
 */
#include "tools/modelling/CtfSymmetryTool.h"

#include "database/document/CqvDatabase.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "mesh/CqvFace.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgPlane.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvView.h"
#include "tools/modelling/tfModelingTool.h"

#include <GL/gl.h>

#include <cmath>

namespace {

using Vect = CtfTool::Vect;

// A zero vector comes back unchanged instead of being divided by zero, so the result is not of
// unit length in that case. (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
Vect Unit(const Vect& v) {
    const double length = std::sqrt(v.Dot(v));
    return length > 0.0 ? v * (1.0 / length) : v;
}

} // namespace

CtfSymmetryTool::CtfSymmetryTool() : m_plane(std::make_unique<CsgPlane>(1.0f, 1, 1, 1)) {
    m_3DSnap.targetMask = Ctf3DSnapEvent::kFaces;
}

CtfSymmetryTool::~CtfSymmetryTool() = default;

void CtfSymmetryTool::Activate() {
    m_target = nullptr;
    m_hover = false;
    m_placed = false;
    m_hasNormal = false;
    if (CsgScene* scene = GetScene(); scene != nullptr) {
        CqvCollection<CqvEntity*> selected;
        scene->GetSelectedEntities(selected);
        for (int i = 0; i < selected.GetCount() && m_target == nullptr; ++i)
            m_target = dynamic_cast<CsgMesh*>(selected[i]);
    }
    if (m_target != nullptr)
        m_planePoint = m_target->GetWorldCentroid();
    // The point to fall back on when a drag ends without having hit a face.
    m_previousPoint = m_planePoint;
    UpdatePlaneTransform();
    CtfTool::Activate();
}

void CtfSymmetryTool::Deactivate() {
    m_target = nullptr;
    m_hover = false;
    CtfTool::Deactivate();
}

bool CtfSymmetryTool::SnapFace(const CqvToolEvent& event) {
    CsgDrawContext& context = *tfmodel::ViewOf(event)->GetDrawContext();
    m_3DSnap.targetMask = Ctf3DSnapEvent::kFaces;
    // The set is rebuilt on each call, so entities that came or went since the last mouse event
    // are accounted for.
    Ctf3DSnapEvent::ExcludedSet others;
    if (CsgScene* scene = GetScene(); scene != nullptr && scene->GetEntityMap() != nullptr) {
        CqvMapIterator<CqvEntity*> it = scene->GetEntityMap()->GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* t = dynamic_cast<CsgTransformed*>(it.GetCurrent()); t != nullptr && t != m_target)
                others.insert(t);
    }
    Vect out;
    const bool found = m_3DSnap.ComputeSnapExcluding(context.ToViewportPoint(event.GetPosition()), context, out,
                                                     m_target, others, false);
    // OnMouseDrag hands the element index to GetFace, so a hit counts only when it is a face and
    // belongs to the target.
    return found && m_3DSnap.hitEntity == m_target && m_3DSnap.GetHitKind() == Ctf3DSnapEvent::kFaces;
}

void CtfSymmetryTool::OnMouseMove(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    if (view == nullptr || m_target == nullptr)
        return;
    SnapFace(event);
    // Hover is decided here and not during a drag, so a drag begun on the point goes on after the
    // cursor has left it.
    m_hover = m_3DSnap.SnapToPointIfNear(m_planePoint, *view->GetDrawContext());
    view->Redraw();
}

void CtfSymmetryTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    if (view == nullptr || m_target == nullptr || !m_hover)
        return;
    const bool onFace = SnapFace(event);
    // The point is taken even when no face was hit; OnButtonUp puts it back if that held for the
    // whole drag.
    m_planePoint = m_3DSnap.GetHitPosition();
    if (onFace) {
        if (const CqvFace* face = m_target->GetFace(m_3DSnap.GetHitElementIndex()); face != nullptr) {
            m_faceCentroid = face->GetCentroid();
            m_faceNormal = face->GetNormal();
            m_worldNormal = Unit(m_target->LocalToWorldVector(m_faceNormal));
            m_hasNormal = true;
            m_placed = true;
            CsgDrawContext& context = *view->GetDrawContext();
            // The plane is scaled to the world length of 500 pixels at the camera's image plane,
            // so its size follows the zoom at the time of the drag.
            if (CsgCamera* camera = context.GetCamera(); camera != nullptr)
                m_scale = context.GetWorldSizeOfPixels(camera->GetImagePlaneCenter(), 500);
        }
    }
    UpdatePlaneTransform();
    view->Redraw();
}

void CtfSymmetryTool::OnButtonUp(const CqvToolEvent& event) {
    if (tfmodel::ViewOf(event) == nullptr)
        return;
    if (m_placed)
        m_previousPoint = m_planePoint;
    else
        m_planePoint = m_previousPoint;
    m_placed = false;
    UpdatePlaneTransform();
}

void CtfSymmetryTool::OnKeyDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    if (view == nullptr || !event.IsLogicalKey(tfmodel::kEnterKey))
        return;
    CsgKernel* kernel = GetSceneKernel();
    if (kernel != nullptr && m_target != nullptr && m_hasNormal) {
        // The kernel gets the values in the mesh's space, not the world normal. m_hasNormal
        // outlives the button release, which is what lets Enter work after the drag.
        kernel->MirrorObject(m_target, m_faceCentroid, m_faceNormal);
        RedrawAllViews();
    }
}

void CtfSymmetryTool::UpdatePlaneTransform() {
    // A rotation taking the plane's z axis onto the normal.
    const Vect z = Unit(m_worldNormal);
    // The helper must not be nearly parallel to z, or the subtraction below leaves almost nothing
    // to normalise. For z = (1, 0, 0) the y axis is taken, giving x = (0, 1, 0) and y = (0, 0, 1).
    const Vect helper = std::fabs(z.x) < 0.9 ? Vect(1.0, 0.0, 0.0) : Vect(0.0, 1.0, 0.0);
    const Vect x = Unit(helper - z * helper.Dot(z));
    const Vect y = z.Cross(x);
    const CqvMatrix33 r(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    double angles[3];
    EulerAnglesFromRotation(r, angles);
    CsgTransformParams& t = m_plane->GetTransformParams();
    t.SetRotation(Vect(angles[0], angles[1], angles[2]));
    t.SetTranslation(m_planePoint);
    t.SetScaling(Vect(m_scale, m_scale, m_scale));
    m_plane->OnPropertyChanged(-1);
}

void CtfSymmetryTool::DrawInView(CqvView* view) {
    CtfTool::DrawInView(view);
    auto* pane = dynamic_cast<Ctf3DView_Itf*>(view);
    CsgDrawContext* context = pane != nullptr ? pane->GetDrawContext() : nullptr;
    if (context == nullptr || m_target == nullptr)
        return;
    const float pointSize = static_cast<float>(CsgDrawContext::GetPointSize());
    glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    if (m_hover)
        glColor4f(0.8f, 0.8f, 0.8f, 0.8f);
    else
        glColor4f(0.8f, 0.4f, 0.4f, 0.7f);
    // The blended point is drawn at two sizes, which gives a denser core inside a paler rim.
    for (float size : {2.0f * pointSize, 4.0f * pointSize}) {
        glPointSize(size);
        glBegin(GL_POINTS);
        glVertex3d(m_planePoint.x, m_planePoint.y, m_planePoint.z);
        glEnd();
    }
    unsigned char rgb[3] = {255, 255, 0};
    GetColorPreference("TF-ToolColor", rgb);
    glColor4ub(rgb[0], rgb[1], rgb[2], 125);
    // This flag belongs to the draw context, so it is saved and restored by hand beside the pushed
    // GL attributes.
    const bool culling = context->GetBackFaceCulling();
    context->SetBackFaceCulling(false);
    m_plane->Draw(*context, nullptr);
    context->SetBackFaceCulling(culling);
    glPopAttrib();
}
