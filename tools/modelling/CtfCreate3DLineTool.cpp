/*
 * Turns clicks on calibrated photographs into the corners of a 3D polyline. A move picks the point
 * under the cursor or none, a press or drag records where that point appears in the locked shot,
 * and a drag or release triangulates it and then lays the points on a common plane. An
 * m_currentIndex equal to m_points.size() means that no point is current, and m_triangulated keeps
 * the measured positions by point index. Enter builds the mesh from the positions; deactivating
 * forgets the points.
 */
#include "tools/modelling/CtfCreate3DLineTool.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/core/CqvView.h"
#include "tools/modelling/tfModelingTool.h"

#include <GL/gl.h>

#include <cmath>

namespace {

const bool g_registered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfCreate3DLineTool>("CtfCreate3DLineTool");

using Vect = CtfTool::Vect;

CqvDatabase* Database() {
    CsgScene* scene = GetScene();
    return scene != nullptr ? scene->GetEntityMap() : nullptr;
}

// Meets the line with the plane normal . X + distance = 0; t may be negative, so a hit behind the
// origin counts as well. Normal (0,0,1), distance -5, origin (0,0,0) and direction (0,0,2) give t
// = 2.5 and the point (0,0,5). A line nearly parallel to the plane leaves out untouched.
bool IntersectPlane(const Vect& normal, double distance, const Vect& origin, const Vect& direction, Vect& out) {
    const double denominator = normal.Dot(direction);
    if (std::fabs(denominator) < 1e-10)
        return false;
    const double t = -(normal.Dot(origin) + distance) / denominator;
    out = origin + direction * t;
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

} // namespace

CtfCreate3DLineTool::CtfCreate3DLineTool() {
    (void)g_registered;
    m_lineSnap.drawHitHighlight = true;
    SetDrawsInAllPanes(true);
    SetDrawsWhenInactive(true);
}

bool CtfCreate3DLineTool::RayOf(std::int32_t shotId, const CqvPoint2d& point, Vect& origin,
                                Vect& direction) const {
    CqvDatabase* db = Database();
    // A negative id would read as the first shot.
    CqvShot* shot = db != nullptr && shotId >= 0 ? db->GetShot(shotId) : nullptr;
    CqvDisto1Camera camera;
    if (shot == nullptr || !shot->GetCamera().GetDisto1Camera(camera, -1))
        return false;
    const CqvMatrix34 inverse = camera.GetInverseMatrix();
    // Only the rotation acts on the direction; the translation, column 3 of the inverse, is the
    // camera centre and becomes the origin of the ray.
    const Vect d = CqvMatrix33::FromMatrix34(inverse).Transform(camera.ImageToCamera(point));
    const double length = std::sqrt(d.Dot(d));
    // The negated test also refuses NaN, so callers can count on a unit direction.
    if (!(length > 0.0) || !std::isfinite(length))
        return false;
    direction = d * (1.0 / length);
    origin = inverse.GetColumn(3);
    return true;
}

bool CtfCreate3DLineTool::TriangulateFromTwoShots(std::int32_t shotA, std::int32_t shotB, const CqvPoint2d& pointA,
                                                  const CqvPoint2d& pointB, Vect& out) const {
    Vect ca, da, cb, db;
    if (!RayOf(shotA, pointA, ca, da) || !RayOf(shotB, pointB, cb, db))
        return false;
    // The plane through ray B holding the common perpendicular.
    const Vect n = da.Cross(db);
    // For A from (0,0,0) along X and B from (2,0,1) along Y, n is Z and m is X, so ray A meets the
    // plane at (2,0,0). The result lies on ray A, not midway between the rays, so swapping the
    // shots can change it. With unit directions m . da is the squared sine of their angle, and
    // IntersectPlane gives up below 1e-10, an angle of about 0.00001 radian.
    const Vect m = db.Cross(n);
    return IntersectPlane(m, -m.Dot(cb), ca, da, out);
}

bool CtfCreate3DLineTool::TriangulatePoint(const CsgIntersectionElement& point, Vect& out) const {
    // Observations whose shot gives no ray are passed over, and the search stops at the second
    // usable one.
    std::vector<std::pair<std::int32_t, CqvPoint2d>> usable;
    for (const auto& [shot, image] : point.GetObservations()) {
        Vect o, d;
        if (shot >= 0 && RayOf(shot, image, o, d))
            usable.emplace_back(shot, image);
        if (usable.size() == 2)
            break;
    }
    return usable.size() == 2 &&
           TriangulateFromTwoShots(usable[0].first, usable[1].first, usable[0].second, usable[1].second, out);
}

void CtfCreate3DLineTool::TriangulateCurrentPoint() {
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_points.size()))
        return;
    Vect p;
    if (!TriangulatePoint(m_points[m_currentIndex], p))
        return;
    // Both copies are needed: the position in m_points may later be moved onto the plane, while
    // the entry in m_triangulated keeps the measured place. A failed triangulation leaves an
    // earlier entry standing.
    m_points[m_currentIndex].SetPosition(p);
    m_triangulated[m_currentIndex] = p;
}

void CtfCreate3DLineTool::ProjectPointsOnPlane() {
    if (m_currentIndex < 0 || m_currentIndex >= static_cast<int>(m_points.size()))
        return;
    Vect current;
    if (!TriangulatePoint(m_points[m_currentIndex], current))
        return;
    m_points[m_currentIndex].SetPosition(current);
    if (m_triangulated.empty())
        return;
    // The map runs in index order, so the plane rests on the triangulated points with the lowest
    // indices, three at most.
    std::vector<Vect> p;
    for (const auto& entry : m_triangulated) {
        p.push_back(entry.second);
        if (p.size() == 3)
            break;
    }
    Vect normal;
    // One point fixes only where the plane lies, so a preset tilt is used; two points add the line
    // between them, with a direction close to X as the second one. Points (0,0,0) and (0,1,0) give
    // the normal (-0.0001,0,1), nearly Z.
    if (p.size() == 1) {
        normal = Vect(0.0, 1.0, 0.99);
    } else if (p.size() == 2) {
        normal = (p[0] - p[1]).Cross(Vect(1.0, 0.0, 0.0001));
    } else {
        normal = (p[1] - p[0]).Cross(p[2] - p[0]);
    }
    const double distance = -normal.Dot(p[0]);
    // Triangulated points are laid on the plane as well, along their first usable ray. A point
    // that defines the plane already lies on that ray, so it stays put while its observations are
    // unchanged.
    for (CsgIntersectionElement& point : m_points) {
        for (const auto& [shot, image] : point.GetObservations()) {
            Vect o, d;
            if (shot < 0 || !RayOf(shot, image, o, d))
                continue;
            Vect on;
            // A ray along the plane leaves the point where it was.
            if (IntersectPlane(normal, distance, o, d, on))
                point.SetPosition(on);
            break;
        }
    }
}

void CtfCreate3DLineTool::CreateLineMesh() {
    CsgKernel* kernel = GetSceneKernel();
    if (m_points.size() < 2 || kernel == nullptr)
        return;
    // Filled before it is added, so that the one action takes all of it away
    // and brings all of it back.
    auto* mesh = new CsgMesh;
    CqvTopoMeshAPI api(&mesh->GetTopoMesh());
    CqvVertex* previous = api.AddVertex(m_points[0].GetPosition());
    // A point is joined to the one before it and the two ends stay apart: four points make three
    // edges.
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        CqvVertex* v = api.AddVertex(m_points[i].GetPosition());
        api.AddEdge(previous, v);
        previous = v;
    }
    mesh->SetGeometryChanged();
    kernel->AddObject(mesh, true, false);
}

std::int32_t CtfCreate3DLineTool::LockedShot(const CqvToolEvent& event) const {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetDrawContext()->GetCamera() : nullptr;
    if (camera == nullptr || !CsgShotCamEditor(camera).IsLocked())
        return -1;
    const std::int32_t shot = CsgShotCamEditor(camera).GetShotId();
    CqvDatabase* db = Database();
    return shot >= 0 && db != nullptr && db->GetShot(shot) != nullptr ? shot : -1;
}

void CtfCreate3DLineTool::Observe(const CqvToolEvent& event, std::int32_t shot) {
    // The view is used unchecked here, so callers test ViewOf(event) first.
    CsgDrawContext& context = *tfmodel::ViewOf(event)->GetDrawContext();
    const CqvPoint2d image = context.WindowToImage(event.GetPosition());
    if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_points.size())) {
        CsgIntersectionElement& point = m_points[m_currentIndex];
        point.AddObservation(Database(), shot, image);
    } else {
        // A new point starts at the place m_lineSnap last hit, which is why OnButtonDown snaps
        // first. With two points m_currentIndex is 2, meaning none; after the push it names the
        // new point, so a drag that follows goes on editing it.
        CsgIntersectionElement point(m_lineSnap.GetHitPosition());
        point.AddObservation(Database(), shot, image);
        m_points.push_back(point);
    }
}

void CtfCreate3DLineTool::Snap(const CqvToolEvent& event, CsgDrawContext& context) {
    m_lineSnap.targetMask = 15;
    Vect out;
    m_lineSnap.ComputeSnapExcluding(context.ToViewportPoint(event.GetPosition()), context, out, nullptr,
                                    Ctf3DSnapEvent::ExcludedSet(), false);
}

void CtfCreate3DLineTool::OnMouseMove(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    if (view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    // Starts as none and moves to a point closer than the pick size; where several qualify, the
    // one with the highest index wins. The choice decides whether the next press adds a point or
    // gives an old one another observation.
    m_currentIndex = static_cast<int>(m_points.size());
    // Both in viewport pixels (y up).
    const CqvPoint cursor = context.ToViewportPoint(event.GetPosition());
    for (std::size_t k = 0; k < m_points.size(); ++k) {
        const Vect& p = m_points[k].GetPosition();
        const CqvPoint at = context.ProjectToWindow({p.x, p.y, p.z, 1.0});
        const double dx = at.x - cursor.x;
        const double dy = at.y - cursor.y;
        if (context.GetPickSize() > std::sqrt(dx * dx + dy * dy))
            m_currentIndex = static_cast<int>(k);
    }
    Snap(event, context);
    RedrawAllViews();
}

void CtfCreate3DLineTool::OnButtonDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = tfmodel::ViewOf(event);
    if (view == nullptr)
        return;
    Snap(event, *view->GetDrawContext());
    if (const std::int32_t shot = LockedShot(event); shot >= 0)
        Observe(event, shot);
    RedrawAllViews();
}

void CtfCreate3DLineTool::OnMouseDrag(const CqvToolEvent& event) {
    if (tfmodel::ViewOf(event) == nullptr || m_currentIndex < 0 ||
        m_currentIndex >= static_cast<int>(m_points.size()))
        return;
    if (const std::int32_t shot = LockedShot(event); shot >= 0)
        Observe(event, shot);
    // The order matters: the projection reads m_triangulated, which the first call has just
    // updated.
    TriangulateCurrentPoint();
    ProjectPointsOnPlane();
    RedrawAllViews();
}

void CtfCreate3DLineTool::OnButtonUp(const CqvToolEvent&) {
    TriangulateCurrentPoint();
    ProjectPointsOnPlane();
    // No point stays current, so a press without a move in between starts a new one.
    m_currentIndex = static_cast<int>(m_points.size());
}

void CtfCreate3DLineTool::OnKeyDown(const CqvToolEvent& event) {
    if (tfmodel::ViewOf(event) == nullptr)
        return;
    if (event.IsLogicalKey(tfmodel::kEnterKey)) {
        CreateLineMesh();
        RedrawAllViews();
    } else if (event.IsLogicalKey(tfmodel::kHomeKey) || event.IsLogicalKey(tfmodel::kTabKey) ||
               event.IsLogicalKey(tfmodel::kShiftKey)) {
        RedrawAllViews();
    }
}

void CtfCreate3DLineTool::Activate() {
    CtfTool::Activate();
}

void CtfCreate3DLineTool::Deactivate() {
    m_points.clear();
    m_triangulated.clear();
    // Zero is also the size of the emptied list, so no point is current.
    m_currentIndex = 0;
    CtfTool::Deactivate();
}

void CtfCreate3DLineTool::DrawInView(CqvView* view) {
    auto* pane = dynamic_cast<Ctf3DView_Itf*>(view);
    CsgDrawContext* context = pane != nullptr ? pane->GetDrawContext() : nullptr;
    if (context == nullptr)
        return;
    m_lineSnap.DrawFeedback(*context);
    if (m_points.empty())
        return;
    unsigned char rgb[3] = {255, 255, 0};
    GetColorPreference("TF-ToolColor", rgb);
    // The saved groups match what is changed below: lighting, line width, point size and colour.
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glLineWidth(static_cast<float>(context->GetLineWidth()));
    glPointSize(3.0f);
    glColor3ub(rgb[0], rgb[1], rgb[2]);
    glBegin(GL_LINE_LOOP);
    for (const CsgIntersectionElement& p : m_points)
        glVertex3d(p.GetPosition().x, p.GetPosition().y, p.GetPosition().z);
    glEnd();
    glBegin(GL_POINTS);
    for (const CsgIntersectionElement& p : m_points)
        glVertex3d(p.GetPosition().x, p.GetPosition().y, p.GetPosition().z);
    glEnd();
    if (!m_triangulated.empty()) {
        glColor3f(0.0f, 0.0f, 1.0f);
        glPointSize(5.0f);
        glBegin(GL_POINTS);
        for (const auto& entry : m_triangulated)
            glVertex3d(entry.second.x, entry.second.y, entry.second.z);
        glEnd();
        glPointSize(3.0f);
    }
    if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_points.size())) {
        const Vect& p = m_points[m_currentIndex].GetPosition();
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_POINTS);
        glVertex3d(p.x, p.y, p.z);
        glEnd();
    }
    glPopAttrib();
}
