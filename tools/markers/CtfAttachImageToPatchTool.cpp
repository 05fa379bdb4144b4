/*
 * Lays a chosen image on the plane of the one selected mesh face, lets the user fit it with two
 * anchor points, and turns the result into texture coordinates and a material for that face.
 * Activating the tool asks for the file and builds a preview plane. Presses, drags and releases
 * then share m_state, the count of anchors already settled, and each settled step is recorded for
 * Backspace. Enter applies the placement. Until then the tool owns the texture and the material;
 * applying hands them to the database, and deactivating discards whatever is left.
 */
#include "tools/markers/CtfAttachImageToPatchTool.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "image/model/CqvImage.h"
#include "kernel/data/CqvPublisher.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgPlane.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/sgGLMatrix.h"
#include "toolkit/dialogs/CbnImageBrowser.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/CtfToolView.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

namespace {

using Vect = CqvVect3<double>;

constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kEnterKey = 10;
constexpr double kParallel = 1e-10;
// Serves both as the press distance and as the drawn radius of an anchor, so the ring on screen
// shows what can be grabbed.
constexpr int kHandlePixels = 5;
// The face group that ties the preview's face to the material while the
// material is the tool's own; the document's numbering is not involved.
constexpr int kPreviewGroup = 1;
constexpr const char* kSelectionTool = "CtfSelectionTool";

const bool g_registered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfAttachImageToPatchTool>("CtfAttachImageToPatchTool");

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

// The Euler angles of the smallest turn from a onto b; false for a
// direction of no length.
bool TurnAngles(const Vect& a, const Vect& b, Vect& angles) {
    const double la = Length(a), lb = Length(b);
    if (!(la > 0.0) || !(lb > 0.0))
        return false;
    double e[3];
    EulerAnglesFromRotation(QuaternionFromTwoVectors(a * (1.0 / la), b * (1.0 / lb)).GetRotationMatrix(), e);
    angles = Vect(e[0], e[1], e[2]);
    return std::isfinite(e[0]) && std::isfinite(e[1]) && std::isfinite(e[2]);
}

// Newell's normal (not normalised) and the centroid of a face, both in world
// coordinates, so that any placement of the mesh is taken into account.
void WorldNormalAndCentroid(const CsgMesh& mesh, const CqvFace& face, Vect& normal, Vect& centroid) {
    CqvCollection<CqvVertex*> vertices;
    face.GetVertices(vertices);
    std::vector<Vect> points;
    for (int i = 0; i < vertices.GetCount(); ++i)
        points.push_back(mesh.LocalToWorld(Vect(vertices[i]->x, vertices[i]->y, vertices[i]->z)));
    normal = Vect(0.0, 0.0, 0.0);
    centroid = Vect(0.0, 0.0, 0.0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vect& p = points[i];
        const Vect& q = points[(i + 1) % points.size()];
        // Summed over the edges this gives a vector twice as long as the face's area: the unit
        // square (0,0), (1,0), (1,1), (0,1) in the xy plane adds 0, 0, 2, 0 to z and ends as (0,
        // 0, 2). A collapsed face ends with no length, which Activate tests for.
        normal =
            normal + Vect((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
        centroid = centroid + p;
    }
    if (!points.empty())
        centroid = centroid * (1.0 / static_cast<double>(points.size()));
}

CqvFace* FirstFace(CsgMesh& mesh) {
    CqvEntityList<CqvFace>& faces = mesh.GetFaces();
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i] != nullptr)
            return faces[i];
    return nullptr;
}

} // namespace

CtfAttachImageToPatchTool::CtfAttachImageToPatchTool() {
    (void)g_registered;
    SetDrawsInAllPanes(true);
    SetDrawsWhenInactive(true);
    m_3DSnap.targetMask = Ctf3DSnapEvent::kVertices;
}

CtfAttachImageToPatchTool::~CtfAttachImageToPatchTool() {
    DiscardPreview();
}

bool CtfAttachImageToPatchTool::AcceptsEvent(const CqvToolEvent&) {
    return false;
}

// Counts the selected faces over all selected meshes and hands back the first one found. One face
// in each of two meshes gives 2, which Activate refuses although face and mesh are set.
int CtfAttachImageToPatchTool::FindSelectedFace(CsgScene& scene, CqvFace*& face, CsgMesh*& mesh) {
    face = nullptr;
    mesh = nullptr;
    CqvCollection<CqvEntity*> selected;
    scene.GetSelectedEntities(selected);
    int count = 0;
    for (int i = 0; i < selected.GetCount(); ++i) {
        auto* candidate = dynamic_cast<CsgMesh*>(selected[i]);
        if (candidate == nullptr)
            continue;
        CqvCollection<CqvFace*> faces;
        candidate->GetSelectedFaces(faces);
        if (faces.GetCount() > 0 && count == 0) {
            face = faces[0];
            mesh = candidate;
        }
        count += faces.GetCount();
    }
    return count;
}

bool CtfAttachImageToPatchTool::IntersectPatchPlane(const CqvPoint& window, CsgDrawContext& context,
                                                    Vect& out) const {
    CsgDrawContext::Homogeneous h{};
    Vect v;
    context.GetPickRay(context.ToViewportPoint(window), h, v);
    const double w = h[3] != 0.0 ? h[3] : 1.0;
    const Vect o(h[0] / w, h[1] / w, h[2] / w);
    const Vect n(m_patchPlane[0], m_patchPlane[1], m_patchPlane[2]);
    const double along = n.Dot(v);
    // A ray along the plane meets it nowhere: no point rather than the origin.
    if (!(std::fabs(along) >= kParallel))
        return false;
    // For the plane z = 2, stored as (0, 0, 1, -2), a ray from z = 10 along (0, 0, -1) has along =
    // -1 and t = 8, which lands on z = 2.
    const double t = -(n.Dot(o) + m_patchPlane[3]) / along;
    out = o + v * t;
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

// Anchors are stored in the preview's local coordinates, so they follow it as it is moved, turned
// or scaled, and their world place must be worked out afresh after each change. A bad index or a
// missing preview gives the default point.
CtfAttachImageToPatchTool::Vect CtfAttachImageToPatchTool::AnchorInWorld(int i) const {
    if (m_preview == nullptr || i < 0 || i >= static_cast<int>(m_anchors.size()))
        return Vect();
    return m_preview->LocalToWorld(m_anchors[static_cast<std::size_t>(i)]);
}

void CtfAttachImageToPatchTool::Activate() {
    CtfTool::Activate();
    if (GetActive3DView() != nullptr && m_preview == nullptr) {
        CbnImageBrowser browser(true);
        browser.SetMultipleSelection(false);
        // Leaving here keeps the tool active without a preview; the mouse and key handlers then
        // return early.
        if (!browser.DoModalOpen() || browser.GetFileCount() < 1)
            return;
        const CqvString path = browser.GetFileName(0);
        if (path.IsEmpty())
            return;
        // A file that gives no image ends like a cancelled choice.
        CqvShot shot;
        if (!shot.SetImage(path, CqvShot::kPlane))
            return;
        const CqvImage* frame = shot.GetImage(-1);
        if (frame == nullptr || frame->GetWidth() <= 0 || frame->GetHeight() <= 0)
            return;

        CsgScene* scene = GetScene();
        CqvFace* face = nullptr;
        CsgMesh* mesh = nullptr;
        if (scene == nullptr || FindSelectedFace(*scene, face, mesh) != 1) {
            ActivateSelectionTool();
            return;
        }
        Vect normal, centroid;
        WorldNormalAndCentroid(*mesh, *face, normal, centroid);
        // A face without a plane of its own (collapsed) gives the image nowhere to lie.
        if (!(Length(normal) > 0.0)) {
            ActivateSelectionTool();
            return;
        }
        m_targetFace = face;
        m_targetMesh = mesh;
        auto image = std::make_unique<Image>(*frame);
        if (image->IsNull() || !BuildPreview(std::move(image))) {
            DiscardPreview();
            return;
        }
    }
    RedrawViews();
}

// Needs m_targetFace and m_targetMesh set and a face normal of some length, since the normal is
// divided by its length. False means that the plane has no face; the caller then discards the
// members filled so far.
bool CtfAttachImageToPatchTool::BuildPreview(std::unique_ptr<Image> chosen) {
    // A square root because it multiplies the width and divides the height further down, which
    // gives the full aspect ratio without changing the area. For a 400 by 100 image ratio is 2;
    // with a face of area 9 and a mesh scale of 1 the scaling is 12 by 3, again 4 to 1.
    const double ratio = std::sqrt(static_cast<double>(chosen->GetWidth()) / chosen->GetHeight());
    // The texture owns the image from here on.
    m_image = chosen.release();
    m_texture = std::make_unique<CsgFileTexture>();
    m_texture->SetImage(m_image);
    m_material = std::make_unique<CsgTexturableColorMaterial>();
    m_material->SetTexture(m_texture.get());

    m_preview = std::make_unique<CsgPlane>(1.0f, 1, 1, 1);
    CqvFace* previewFace = FirstFace(*m_preview);
    if (previewFace == nullptr)
        return false;
    // Each corner gets the image coordinate of its place on the plane, so
    // that the preview and the applied mapping agree whatever the loop order.
    CqvCollection<CqvVertex*> corners;
    previewFace->GetVertices(corners);
    for (int i = 0; i < corners.GetCount(); ++i) {
        CqvHalfEdge* corner = FindFaceHalfEdgeFrom(previewFace, corners[i]);
        if (corner == nullptr)
            continue;
        // Local -0.5 to 0.5 maps to 0 to 1, so the corner (-0.5, 0.5) gets (0, 1). ApplyImage uses
        // the same shift and must stay in step.
        auto* uv = new CqvUV(Vect(corners[i]->x + 0.5, corners[i]->y + 0.5, 1.0));
        m_preview->GetTopoMesh().AppendUVRecord(uv);
        corner->SetUV(0, uv);
    }
    previewFace->UpdateUVCache();
    m_material->AddFaceGroup(kPreviewGroup);
    previewFace->SetMaterialId(kPreviewGroup);

    Vect n, centroid;
    WorldNormalAndCentroid(*m_targetMesh, *m_targetFace, n, centroid);
    n = n * (1.0 / Length(n));
    CsgTransformParams& placement = m_preview->GetTransformParams();
    Vect angles;
    if (TurnAngles(previewFace->GetNormal(), n, angles))
        placement.Rotate(angles);
    placement.SetTranslation(centroid);
    const double area = std::sqrt(std::fabs(m_targetFace->GetArea()));
    const Vect meshScale = m_targetMesh->GetTransformParams().GetScaling();
    // A flat plane: its own z axis has no extent.
    placement.SetScaling(Vect(2.0 * meshScale.x * area * ratio, 2.0 * meshScale.y * area / ratio, 0.0));
    m_patchPlane = {n.x, n.y, n.z, -n.Dot(centroid)};

    m_state = 0;
    m_anchors.clear();
    m_history.clear();
    // The first record holds the untouched placement; OnButtonUp returns to it and Backspace never
    // removes it.
    RecordState();
    m_applied = false;
    m_preview->SetGeometryChanged();
    return true;
}

void CtfAttachImageToPatchTool::RecordState() {
    if (m_preview == nullptr)
        return;
    CtfPatchImageState record;
    record.transform = m_preview->GetTransformParams();
    record.state = m_state;
    record.anchors = m_anchors;
    m_history.push_back(record);
}

// The last drag point and the reference vector are not in the record; the press that starts the
// next drag sets the one it needs.
void CtfAttachImageToPatchTool::Restore(const CtfPatchImageState& record) {
    if (m_preview == nullptr)
        return;
    m_preview->GetTransformParams() = record.transform;
    m_state = record.state;
    m_anchors = record.anchors;
}

// At m_state 0 a press sets the anchor that moves the image, at 1 the anchor that turns and scales
// it about the first. At 2 a press away from both anchors places nothing, and its release starts
// over. Grabbing an existing anchor steps m_state back, so that the code at the end sets that
// anchor again.
void CtfAttachImageToPatchTool::OnButtonDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (m_preview == nullptr || view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    Vect s;
    if (!IntersectPatchPlane(event.GetPosition(), context, s))
        return;
    const double radius = context.GetWorldSizeOfPixels(s, kHandlePixels);
    int hit = -1;
    for (int i = 0; i < static_cast<int>(m_anchors.size()) && hit < 0; ++i)
        if (Length(AnchorInWorld(i) - s) < radius)
            hit = i;
    Vect point;
    if (hit >= 0) {
        // A grabbed anchor keeps its exact stored point, so the image does not jump by the few
        // pixels the press was off.
        point = m_anchors[static_cast<std::size_t>(hit)];
    } else {
        point = m_preview->WorldToLocal(s);
        // The plane is flat: its own z carries nothing.
        point.z = 0.0;
    }
    if (hit == 0 && m_state == 1) {
        m_anchors.clear();
        m_state = 0;
    } else if (hit == 0 && m_state == 2) {
        // Grabbing the first of two anchors swaps their roles: with A and B, removing A leaves B
        // as the fixed point, and A is appended again below as the one being dragged.
        m_anchors.erase(m_anchors.begin());
        m_state = 1;
    } else if (hit == 1 && m_state == 2) {
        m_anchors.pop_back();
        m_state = 1;
    }
    if (m_state == 0) {
        m_anchors.clear();
        m_anchors.push_back(point);
        m_lastDragPoint = m_preview->LocalToWorld(point);
    } else if (m_state == 1 && !m_anchors.empty()) {
        m_anchors.resize(1);
        m_anchors.push_back(point);
        // Runs from the fixed anchor to the grabbed one; each drag step turns and scales from this
        // vector to the new one.
        m_referenceVector = m_preview->LocalToWorld(point) - AnchorInWorld(0);
    }
    RedrawViews();
}

void CtfAttachImageToPatchTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (m_preview == nullptr || view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    Vect s;
    // A vertex snap wins over the plane, and its point is used as it stands, without being brought
    // onto the patch plane.
    const bool snapped = m_3DSnap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, s,
                                              nullptr, nullptr, false);
    if (!snapped && !IntersectPatchPlane(event.GetPosition(), context, s))
        return;
    CsgTransformParams& placement = m_preview->GetTransformParams();
    if (m_state == 0 && m_anchors.size() == 1) {
        placement.Translate(s - m_lastDragPoint);
        m_lastDragPoint = s;
    } else if (m_state == 1 && m_anchors.size() == 2) {
        const Vect fixed = AnchorInWorld(0);
        const Vect v = s - fixed;
        // Shorter than a pixel, the turn and the scale are not known: nothing
        // changes (and the plane never shrinks to nothing).
        const double pixel = context.GetWorldSizeOfPixels(fixed, 1);
        const double lv = Length(v), lr = Length(m_referenceVector);
        Vect angles;
        if (!(lv >= pixel) || !(lr >= pixel) || !TurnAngles(m_referenceVector, v, angles))
            return;
        placement.Rotate(angles);
        // Relative to the previous step: going from length 2 to 3 gives k = 1.5, and since the
        // reference then becomes the new vector, staying at 3 gives 1 next time.
        const double k = lv / lr;
        placement.Scale(Vect(k, k, k));
        // Must come after the turn and the scale: AnchorInWorld(0) now tells where they left the
        // fixed anchor, and the difference puts it back.
        placement.Translate(fixed - AnchorInWorld(0));
        m_referenceVector = v;
    } else {
        return;
    }
    RedrawViews();
}

void CtfAttachImageToPatchTool::OnButtonUp(const CqvToolEvent& event) {
    if (m_preview == nullptr || ViewOf(event) == nullptr)
        return;
    // With both anchors settled and neither grabbed, the release returns placement, anchors and
    // history to the first record. A grab has already lowered m_state and goes to the branch
    // below.
    if (m_state == 2) {
        if (!m_history.empty()) {
            // A copy, not a reference, because assign replaces the very element it would refer to.
            const CtfPatchImageState first = m_history.front();
            Restore(first);
            m_history.assign(1, first);
        }
    } else if (static_cast<int>(m_anchors.size()) > m_state) {
        // Only a press that placed its anchor moves the count on.
        ++m_state;
        RecordState();
    }
    RedrawViews();
}

void CtfAttachImageToPatchTool::OnKeyDown(const CqvToolEvent& event) {
    if (m_preview == nullptr)
        return;
    if (event.IsLogicalKey(kBackspaceKey)) {
        // The last record describes the present placement, so undoing drops it and restores the
        // one before. With states 0, 1, 2 recorded, Backspace goes to 1, then to 0, and then does
        // nothing.
        if (m_history.size() > 1 && m_history.back().state > 0) {
            m_history.pop_back();
            Restore(m_history.back());
            RedrawViews();
        }
    } else if (event.IsLogicalKey(kEnterKey)) {
        ApplyImage();
    }
}

void CtfAttachImageToPatchTool::ApplyImage() {
    CsgScene* scene = GetScene();
    CqvDatabase* database = scene != nullptr ? scene->GetDatabase() : nullptr;
    if (m_preview == nullptr || m_material == nullptr || m_targetFace == nullptr || m_targetMesh == nullptr ||
        database == nullptr)
        return;
    CqvCollection<CqvVertex*> vertices;
    m_targetFace->GetVertices(vertices);
    for (int i = 0; i < vertices.GetCount(); ++i) {
        CqvVertex* vertex = vertices[i];
        // Coordinates go to this face's own half-edges, not to the shared vertices, so
        // neighbouring faces keep theirs.
        CqvHalfEdge* corner = FindFaceHalfEdgeFrom(m_targetFace, vertex);
        if (corner == nullptr)
            continue;
        const Vect p =
            m_preview->WorldToLocal(m_targetMesh->LocalToWorld(Vect(vertex->x, vertex->y, vertex->z)));
        // A corner at preview-local (0.25, -0.25) gets (0.75, 0.25); a corner outside the preview
        // gets values beyond 0 to 1.
        auto* uv = new CqvUV(Vect(p.x + 0.5, p.y + 0.5, 1.0));
        m_targetMesh->GetTopoMesh().AppendUVRecord(uv);
        corner->SetUV(0, uv);
    }
    // The document takes both over; the preview's own group goes.
    CsgFileTexture* texture = m_texture.release();
    CsgTexturableColorMaterial* material = m_material.release();
    database->AddEntity(texture, true);
    // Must precede NewFaceGroupForMaterial, or the group made for the target face would be cleared
    // as well.
    material->ClearFaceGroups();
    const std::int32_t materialId = database->AddEntity(material, true);
    m_targetFace->SetMaterialId(scene->NewFaceGroupForMaterial(material));
    m_targetFace->UpdateUVCache();
    material->SetNeedsRebuild(true);
    m_targetMesh->SetGeometryChanged();

    // The preview plane is left for DiscardPreview; with m_material gone, drawing and a second
    // Enter already return early.
    m_anchors.clear();
    m_history.clear();
    m_state = 0;
    m_applied = true;

    if (CtfToolHost_Itf* host = CtfGetToolHost())
        host->UpdateSceneMaterials();
    CsgAddEntityNotifier added;
    added.GetIds().insert(materialId);
    CqvPublisher::Publish(added);
    ActivateSelectionTool();
    RedrawAllViews();
}

// May run repeatedly and with nothing built: the destructor, a failed build and Deactivate all
// call it. After ApplyImage the texture and material pointers are empty, so what the database took
// over is not touched.
void CtfAttachImageToPatchTool::DiscardPreview() {
    // Unless applied, the material and the texture never left the tool.
    m_material.reset();
    // Goes after the material, which was given a plain pointer to it.
    m_texture.reset();
    m_image = nullptr;
    m_preview.reset();
    m_anchors.clear();
    m_history.clear();
    m_state = 0;
    m_targetFace = nullptr;
    m_targetMesh = nullptr;
}

void CtfAttachImageToPatchTool::Deactivate() {
    CtfTool::Deactivate();
    // Read before the discard, which would make it false; without a preview there is nothing to
    // wipe from the view.
    const bool shown = m_preview != nullptr;
    DiscardPreview();
    if (shown)
        if (Ctf3DView_Itf* view = GetActive3DView())
            view->Redraw();
}

void CtfAttachImageToPatchTool::ActivateSelectionTool() {
    CqvToolController* controller = GetController();
    if (auto* tools = dynamic_cast<CtfToolController*>(controller))
        tools->ActivateTool(kSelectionTool);
    else if (controller != nullptr)
        controller->ActivateToolByClass(kSelectionTool);
}

void CtfAttachImageToPatchTool::RedrawViews() {
    RedrawAllViews();
    if (Ctf3DView_Itf* view = GetActive3DView())
        view->Redraw();
}

void CtfAttachImageToPatchTool::DrawInView(CqvView* view) {
    CtfTool::DrawInView(view);
    auto* toolView = dynamic_cast<CtfToolView*>(view);
    CsgDrawContext* context = toolView != nullptr ? toolView->GetDrawContext() : nullptr;
    if (context == nullptr || m_preview == nullptr || m_material == nullptr)
        return;
    CsgDrawContext& c = *context;
    // These settings belong to the draw context, not to OpenGL's attribute stack, so they are
    // saved here and put back by hand before the anchors are drawn.
    const int alphaLevel = c.GetAlphaLevel();
    const bool useAlpha = c.GetUseAlpha();
    const bool culling = c.GetBackFaceCulling();
    const int drawingMode = c.GetDrawingMode();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    c.SetAlphaLevel(128);
    c.SetUseAlpha(true);
    c.SetBackFaceCulling(false);
    c.SetDrawingMode(2, false);
    m_material->Begin(c);
    m_material->Apply(c);
    glPushMatrix();
    glMultMatrixd(sgToGLMatrix(m_preview->GetWorldMatrix()).data());
    m_preview->DrawLocal(c, m_material.get());
    glPopMatrix();
    m_material->End(c);
    c.SetAlphaLevel(alphaLevel);
    c.SetUseAlpha(useAlpha);
    c.SetBackFaceCulling(culling);
    c.SetDrawingMode(drawingMode, false);

    unsigned char handle[3] = {255, 200, 0};
    GetColorPreference("TF-ActiveHandleColor", handle);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glLineWidth(CsgDrawContext::GetLineWidth() * 5.0f);
    glColor3ub(handle[0], handle[1], handle[2]);
    // Turns the unit circle towards the camera; with the scale r below it shows as a ring of
    // kHandlePixels radius from any direction.
    const CsgDrawContext::Matrix facing = c.GetFacingMatrix(c.GetCamera());
    for (int i = 0; i < static_cast<int>(m_anchors.size()); ++i) {
        const Vect p = AnchorInWorld(i);
        const double r = c.GetWorldSizeOfPixels(p, kHandlePixels);
        glPushMatrix();
        glTranslated(p.x, p.y, p.z);
        glMultMatrixd(facing.data());
        glScaled(r, r, r);
        c.DrawUnitCircle(false);
        glPopMatrix();
    }
    glPopAttrib();
}
