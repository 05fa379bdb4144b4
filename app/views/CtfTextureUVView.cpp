#include "app/views/CtfTextureUVView.h"

#include "app/kernels/CtfkKernel.h"
#include "app/views/tfDocumentViews.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "image/model/CqvImage.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/frames/CtkApplication.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kHandleReach = 8.0;
constexpr double kPointReach = 10.0;
constexpr double kRadiansPerPixel = -0.00785;
constexpr double kRadiansPerDegree = 0.017453292519943295;
// The frame's start values: no UV point bounds it yet.
constexpr double kNoMinimum = static_cast<double>(1e20f);
constexpr double kNoMaximum = static_cast<double>(-1e20f);
constexpr std::uint32_t kAllAspects = 31;
constexpr std::int32_t kListIds[] = {15000512, 15000513, 15000514, 15000515};

CsgKernel* SceneKernel() {
    CtfkKernel* kernel = GetKernel();
    return kernel != nullptr ? static_cast<CsgKernel*>(kernel) : nullptr;
}

CsgFileTexture* FileTextureOf(CsgTexturableColorMaterial* material) {
    return material != nullptr ? dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture())
                               : nullptr;
}

void Identity(double m[3][3]) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

// The linear part and (tu, tv) applied after moving the centre to the origin.
void About(double m[3][3], double a, double b, double c, double d, double cu, double cv) {
    m[0][0] = a;
    m[0][1] = b;
    m[0][2] = cu - a * cu - b * cv;
    m[1][0] = c;
    m[1][1] = d;
    m[1][2] = cv - c * cu - d * cv;
    m[2][0] = 0.0;
    m[2][1] = 0.0;
    m[2][2] = 1.0;
}

CqvVect3<double> Times(const double m[3][3], const CqvVect3<double>& p) {
    return CqvVect3<double>(m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z,
                            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z);
}

int Pixel(double value) {
    // Far-off points are clamped so that no conversion, and no sum of four, overflows.
    return static_cast<int>(std::lround(std::clamp(value, -1e8, 1e8)));
}

std::int32_t CursorOfHandle(int handle) {
    switch (handle) {
    case CtfTextureUVView::kTopLeft:
    case CtfTextureUVView::kBottomRight:
        return CtfTextureUVView::kDiagonalCursor;
    case CtfTextureUVView::kTopRight:
    case CtfTextureUVView::kBottomLeft:
        return CtfTextureUVView::kAntiDiagonalCursor;
    case CtfTextureUVView::kCentre:
    case CtfTextureUVView::kInside:
        return CtfTextureUVView::kMoveCursor;
    case CtfTextureUVView::kLeftSide:
    case CtfTextureUVView::kRightSide:
        return CtfTextureUVView::kHorizontalCursor;
    case CtfTextureUVView::kTopSide:
    case CtfTextureUVView::kBottomSide:
        return CtfTextureUVView::kVerticalCursor;
    default:
        return CtfTextureUVView::kRotateCursor;
    }
}

class WaitCursorScope {
public:
    WaitCursorScope() : app(CtkApplication::GetApplication()) {
        if (app != nullptr)
            app->BeginWaitCursor();
    }
    ~WaitCursorScope() {
        if (app != nullptr)
            app->EndWaitCursor();
    }
    WaitCursorScope(const WaitCursorScope&) = delete;
    WaitCursorScope& operator=(const WaitCursorScope&) = delete;

private:
    CtkApplication* app;
};

} // namespace

CtfTextureUVView::CtfTextureUVView() {
    ResetTransform();
}

CtfTextureUVView::~CtfTextureUVView() = default;

void CtfTextureUVView::ResetTransform() {
    m_offset[0] = m_offset[1] = 0.0;
    m_scale[0] = m_scale[1] = 1.0;
    m_angle = 0.0;
    m_pendingScale[0] = m_pendingScale[1] = 1.0;
    m_pendingAngle = 0.0;
    m_pendingOffset[0] = m_pendingOffset[1] = 0.0;
    m_rotationCentre[0] = m_rotationCentre[1] = 0.5;
    m_scaleCentre[0] = m_scaleCentre[1] = 0.5;
    m_hoveredUV = nullptr;
    m_hoveredFace = nullptr;
    m_currentMesh = nullptr;
    m_material = nullptr;
    m_dragging = false;
    m_pointDragStart.clear();
}

CsgTexturableColorMaterial* CtfTextureUVView::GetSelectedMaterial() {
    CsgKernel* kernel = SceneKernel();
    CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr;
    if (database == nullptr || !database->HasSelection(kEntityKind))
        return nullptr;
    CqvDequeIterator<std::int32_t> it = database->GetSelection(kEntityKind);
    for (it.First(); !it.IsDone(); it.Next())
        if (CqvEntity* entity = kernel->FindEntity(*it.GetCurrent()))
            return dynamic_cast<CsgTexturableColorMaterial*>(entity);
    return nullptr;
}

bool CtfTextureUVView::Reload() {
    ResetTransform();
    SetImage(nullptr);
    m_meshes.Clear();
    m_faces.Clear();
    m_base.clear();
    m_material = GetSelectedMaterial();
    if (m_material != nullptr) {
        if (CsgFileTexture* texture = FileTextureOf(m_material))
            SetImage(texture->GetImage());
        FindMappingMeshes();
        RecordBaseUVs();
    }
    FitFrameToUVs(true);
    if (CsgKernel* kernel = SceneKernel())
        for (std::int32_t id : kListIds)
            kernel->NotifyDataChanged(id, kAllAspects);
    if (GetWnd())
        Invalidate();
    return true;
}

void CtfTextureUVView::FindMappingMeshes() {
    m_currentMesh = nullptr;
    m_meshes.Clear();
    CsgScene* scene = GetScene();
    if (scene == nullptr || m_material == nullptr)
        return;
    m_meshes = scene->GetMeshesUsingMaterial(m_material);
    if (m_meshes.GetCount() == 0)
        return;
    m_currentMesh = m_meshes[0];
    // The mesh list shows what the view shows.
    if (CsgKernel* kernel = SceneKernel())
        kernel->SetMappingMeshChoice(0);
    BuildFaceGroups();
}

void CtfTextureUVView::BuildFaceGroups() {
    m_faces.Clear();
    CsgScene* scene = GetScene();
    CsgKernel* kernel = SceneKernel();
    if (m_currentMesh == nullptr || m_material == nullptr || scene == nullptr || kernel == nullptr)
        return;
    CqvCollection<int> groups;
    scene->GetFaceGroupsOfMaterial(m_material, groups);
    if (groups.GetCount() > 0) {
        kernel->SetMappingFaceGroupChoice(groups[0]);
        // A group highlighted for another material would hide this one's faces.
        const int highlighted = scene->GetHighlightedFaceGroup();
        bool own = false;
        for (int i = 0; i < groups.GetCount(); ++i)
            own = own || groups[i] == highlighted;
        if (!own)
            scene->SetHighlightedFaceGroup(-1);
    }
    BuildGroupFaces();
}

void CtfTextureUVView::BuildGroupFaces() {
    m_faces.Clear();
    // The records may have been replaced (an undo restores whole meshes).
    m_hoveredUV = nullptr;
    m_hoveredFace = nullptr;
    CsgScene* scene = GetScene();
    CsgKernel* kernel = SceneKernel();
    if (m_currentMesh == nullptr || m_material == nullptr || scene == nullptr || kernel == nullptr)
        return;
    int group = scene->GetHighlightedFaceGroup();
    if (group == -1)
        group = kernel->GetMappingFaceGroupChoice();
    m_currentMesh->GetFacesOfGroup(group, m_faces);
}

void CtfTextureUVView::SelectMappingMesh() {
    if (m_meshes.GetCount() == 0)
        return;
    CsgKernel* kernel = SceneKernel();
    const int index = kernel != nullptr ? kernel->GetMappingMeshChoice() : 0;
    if (index < 0 || index >= m_meshes.GetCount())
        return;
    m_currentMesh = m_meshes[index];
    BuildFaceGroups();
    RecordBaseUVs();
    FitFrameToUVs(true);
    RepaintAll();
}

void CtfTextureUVView::SelectMappingGroup() {
    if (m_currentMesh == nullptr)
        return;
    BuildGroupFaces();
    RecordBaseUVs();
    FitFrameToUVs(false);
    RepaintAll();
}

void CtfTextureUVView::RecordBaseUVs() {
    m_base.clear();
    CqvCollection<CqvHalfEdge*> loop;
    for (int f = 0; f < m_faces.GetCount(); ++f) {
        loop.Clear();
        m_faces[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k)
            if (CqvUV* uv = loop[k]->GetCurrentUV()) {
                CqvVect3<double> c;
                m_base.emplace(uv, uv->Get(c));
            }
    }
}

void CtfTextureUVView::FitFrameToUVs(bool keepCentre) {
    m_frame[0] = m_frame[2] = kNoMinimum;
    m_frame[1] = m_frame[3] = kNoMaximum;
    if (m_currentMesh == nullptr)
        return;
    // Every corner's coordinates count, also where a vertex carries several.
    CqvCollection<CqvHalfEdge*> loop;
    for (int f = 0; f < m_faces.GetCount(); ++f) {
        loop.Clear();
        m_faces[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> c;
            if (!loop[k]->GetCurrentUVCoords(c))
                continue;
            m_frame[0] = std::min(m_frame[0], c.x);
            m_frame[1] = std::max(m_frame[1], c.x);
            m_frame[2] = std::min(m_frame[2], c.y);
            m_frame[3] = std::max(m_frame[3], c.y);
        }
    }
    if (!keepCentre && HasFrame()) {
        m_rotationCentre[0] = (m_frame[0] + m_frame[1]) / 2.0;
        m_rotationCentre[1] = (m_frame[2] + m_frame[3]) / 2.0;
    }
}

void CtfTextureUVView::GetFrame(double frame[4]) const {
    std::copy(m_frame, m_frame + 4, frame);
}

bool CtfTextureUVView::HasFrame() const {
    return m_frame[0] <= m_frame[1] && m_frame[2] <= m_frame[3];
}

int CtfTextureUVView::ImageWidth() const {
    CqvImage* image = GetImage();
    return image != nullptr ? image->GetWidth() : 0;
}

int CtfTextureUVView::ImageHeight() const {
    CqvImage* image = GetImage();
    return image != nullptr ? image->GetHeight() : 0;
}

void CtfTextureUVView::UVToPane(double u, double v, double& x, double& y) const {
    const double w = ImageWidth(), h = ImageHeight();
    x = w * u;
    y = h - h * v;
    ImageToView(x, y);
}

void CtfTextureUVView::PaneToUV(double x, double y, double& u, double& v) const {
    const double w = ImageWidth(), h = ImageHeight();
    ViewToImage(x, y);
    u = w > 0 ? x / w : 0.0;
    v = h > 0 ? 1.0 - y / h : 0.0;
}

int CtfTextureUVView::HitTestFrame(double x, double y) const {
    if (!HasFrame() || GetImage() == nullptr)
        return kOutside;
    double l = 0, t = 0, r = 0, b = 0;
    UVToPane(m_frame[0], m_frame[3], l, t);
    UVToPane(m_frame[1], m_frame[2], r, b);
    const double mx = (l + r) / 2.0, my = (t + b) / 2.0;
    const struct {
        int handle;
        double hx, hy;
    } handles[] = {{kTopLeft, l, t},    {kTopRight, r, t}, {kBottomRight, r, b},
                   {kBottomLeft, l, b}, {kCentre, mx, my}, {kLeftSide, l, my},
                   {kRightSide, r, my}, {kTopSide, mx, t}, {kBottomSide, mx, b}};
    for (const auto& h : handles)
        if (std::hypot(x - h.hx, y - h.hy) < kHandleReach)
            return h.handle;
    if (x > l && x < r && y > t && y < b)
        return kInside;
    return kOutside;
}

void CtfTextureUVView::SyncImage() {
    CsgFileTexture* texture = FileTextureOf(m_material);
    // Only the held image: a paint never reads a file.
    CqvImage* held = texture != nullptr ? texture->GetHeldImage() : nullptr;
    if (held != GetImage())
        SetImage(held);
}

void CtfTextureUVView::SetDC(CpfDC* dc) {
    SyncImage();
    CqvImage2DView::SetDC(dc);
}

void CtfTextureUVView::DrawHandleFrame(Cqv2DDraw* draw) {
    double l = 0, t = 0, r = 0, b = 0;
    UVToPane(m_frame[0], m_frame[3], l, t);
    UVToPane(m_frame[1], m_frame[2], r, b);
    const CqvPoint corners[4] = {CqvPoint(Pixel(l), Pixel(t)), CqvPoint(Pixel(r), Pixel(t)),
                                 CqvPoint(Pixel(r), Pixel(b)), CqvPoint(Pixel(l), Pixel(b))};
    CqvPen pen(2, 2, 0xFFFFFFu);
    draw->SetPen(pen);
    const int previous = draw->SetRasterMode(1);
    for (int i = 0; i < 4; ++i) {
        draw->MoveTo(corners[i]);
        draw->LineTo(corners[(i + 1) % 4]);
    }
    draw->SetRasterMode(previous);
    pen.SetWidth(1);
    draw->SetPen(pen);
    const auto square = [draw](const CqvPoint& c, int size) {
        const int h = size / 2;
        draw->DrawRect(CqvRect(c.x - h, c.y - h, c.x - h + size, c.y - h + size));
    };
    for (const CqvPoint& c : corners)
        square(c, 5);
    for (int i = 0; i < 4; ++i) {
        const CqvPoint& a = corners[i];
        const CqvPoint& z = corners[(i + 1) % 4];
        square(CqvPoint((a.x + z.x) / 2, (a.y + z.y) / 2), 3);
    }
    const CqvPoint centre(
        static_cast<int>((corners[0].x + corners[1].x + corners[2].x + corners[3].x) * 0.25),
        static_cast<int>((corners[0].y + corners[1].y + corners[2].y + corners[3].y) * 0.25));
    draw->DrawCircle(centre, 7);
    draw->MoveTo(centre.x - 7, centre.y);
    draw->LineTo(centre.x + 7, centre.y);
    draw->MoveTo(centre.x, centre.y - 7);
    draw->LineTo(centre.x, centre.y + 7);
}

void CtfTextureUVView::DrawOverlay(Cqv2DDraw* draw) {
    if (draw == nullptr || GetImage() == nullptr)
        return;
    if (HasFrame())
        DrawHandleFrame(draw);
    if (m_currentMesh == nullptr)
        return;
    draw->SetPen(CqvPen(2, 1, 0x00FF00u));
    CqvCollection<CqvHalfEdge*> loop;
    std::vector<CqvPoint> points;
    for (int f = 0; f < m_faces.GetCount(); ++f) {
        loop.Clear();
        m_faces[f]->GetHalfEdges(loop);
        points.clear();
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvVect3<double> c;
            if (!loop[k]->GetCurrentUVCoords(c))
                return;
            double x = 0, y = 0;
            UVToPane(c.x, c.y, x, y);
            points.emplace_back(Pixel(x), Pixel(y));
        }
        if (!points.empty())
            draw->DrawPolygon(points.data(), static_cast<int>(points.size()));
    }
}

void CtfTextureUVView::PaintContent(Cqv2DDraw* draw) {
    SyncImage();
    CqvImage2DView::PaintContent(draw);
    DrawOverlay(draw);
}

void CtfTextureUVView::Paint(Cqv2DDraw* draw) {
    SyncImage();
    CqvImage2DView::Paint(draw);
    DrawOverlay(draw);
}

std::int32_t CtfTextureUVView::GetCursor(const CqvToolEvent& event) {
    if (GetImage() == nullptr)
        return -1;
    const std::uint32_t zoomKeys = CqvToolEvent::kAlt | CqvToolEvent::kCtrl;
    if ((event.GetFlags() & zoomKeys) == zoomKeys)
        return kZoomCursor;
    const std::int32_t own = CqvImage2DView::GetCursor(event);
    return own != -1 ? own : CursorOfHandle(m_handle);
}

void CtfTextureUVView::OnMouseMove(const CqvToolEvent& event) {
    if (GetImage() == nullptr)
        return;
    CqvPoint p = event.GetPosition();
    ClientToLogical(p);
    m_handle = HitTestFrame(p.x, p.y);
    if ((event.GetFlags() & CqvToolEvent::kCtrl) == 0)
        return;
    m_hoveredUV = nullptr;
    m_hoveredFace = nullptr;
    CqvCollection<CqvHalfEdge*> loop;
    for (int f = 0; f < m_faces.GetCount(); ++f) {
        loop.Clear();
        m_faces[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvUV* uv = loop[k]->GetCurrentUV();
            if (uv == nullptr)
                continue;
            double x = 0, y = 0;
            UVToPane(uv->u, uv->v, x, y);
            if (std::hypot(x - p.x, y - p.y) <= kPointReach) {
                m_hoveredUV = uv;
                m_hoveredFace = m_faces[f];
            }
        }
    }
}

void CtfTextureUVView::OnButtonDown(const CqvToolEvent& event) {
    if (GetImage() == nullptr)
        return;
    // The frame may have changed under a still cursor since the last move.
    CqvPoint p = event.GetPosition();
    ClientToLogical(p);
    m_handle = HitTestFrame(p.x, p.y);
    std::copy(m_frame, m_frame + 4, m_pressFrame);
    m_pendingScale[0] = m_pendingScale[1] = 1.0;
    m_pendingAngle = 0.0;
    m_pendingOffset[0] = m_pendingOffset[1] = 0.0;
    m_dragging = false;
    m_pointDragStart.clear();
}

void CtfTextureUVView::EventToImage(const CqvToolEvent&, CqvPoint client, double& x, double& y) const {
    ClientToLogical(client);
    x = client.x;
    y = client.y;
    ViewToImage(x, y);
}

void CtfTextureUVView::OnMouseDrag(const CqvToolEvent& event) {
    if (GetImage() == nullptr)
        return;
    const std::uint32_t flags = event.GetFlags();
    const std::uint32_t zoomKeys = CqvToolEvent::kAlt | CqvToolEvent::kCtrl | CqvToolEvent::kLeft;
    if ((flags & zoomKeys) == zoomKeys) {
        const CqvPoint move = event.GetMoveDelta();
        ZoomByDrag(move.x, move.y);
        Invalidate();
        return;
    }
    CqvImage2DView::OnMouseDrag(event);
    if (flags & CqvToolEvent::kAlt)
        return;
    const double w = ImageWidth(), h = ImageHeight();

    if ((flags & CqvToolEvent::kCtrl) && m_hoveredUV != nullptr && m_hoveredFace != nullptr &&
        m_currentMesh != nullptr && m_base.count(m_hoveredUV) != 0) {
        double x = 0, y = 0;
        EventToImage(event, event.GetPosition(), x, y);
        CqvVect3<double> before;
        m_pointDragStart.emplace(m_hoveredUV, m_hoveredUV->Get(before));
        const CqvVect3<double> moved(x / w, 1.0 - y / h, 1.0);
        m_hoveredUV->Set(moved);
        m_base[m_hoveredUV] = moved;
        m_hoveredFace->UpdateUVCache();
        m_currentMesh->SetGeometryChanged();
        RepaintAll();
        return;
    }

    m_dragging = true;
    double dx = event.GetPosition().x - event.GetPressPosition().x;
    double dy = event.GetPosition().y - event.GetPressPosition().y;
    ViewToImage(dx, dy);
    double du = w > 0 ? dx / w : 0.0;
    double dv = h > 0 ? -dy / h : 0.0;
    const bool shift = (flags & CqvToolEvent::kShift) != 0;
    bool vChosen = false;
    if (shift) {
        if (std::abs(dv) >= std::abs(du)) {
            du = dv;
            vChosen = true;
        } else {
            dv = du;
        }
    }
    const double L0 = m_pressFrame[0], R0 = m_pressFrame[1], B0 = m_pressFrame[2], T0 = m_pressFrame[3];
    double& left = m_frame[0];
    double& right = m_frame[1];
    double& bottom = m_frame[2];
    double& top = m_frame[3];
    std::copy(m_pressFrame, m_pressFrame + 4, m_frame);

    bool scalesU = false, scalesV = false;
    switch (m_handle) {
    case kTopLeft:
        left = L0 + du;
        top = T0 + dv;
        m_scaleCentre[0] = right, m_scaleCentre[1] = bottom;
        scalesU = scalesV = true;
        break;
    case kTopRight:
        right = R0 + du;
        top = T0 + dv;
        m_scaleCentre[0] = left, m_scaleCentre[1] = bottom;
        scalesU = scalesV = true;
        break;
    case kBottomLeft:
        left = L0 + du;
        bottom = B0 + dv;
        m_scaleCentre[0] = right, m_scaleCentre[1] = top;
        scalesU = scalesV = true;
        break;
    case kBottomRight:
        right = R0 + du;
        bottom = B0 + dv;
        m_scaleCentre[0] = left, m_scaleCentre[1] = top;
        scalesU = scalesV = true;
        break;
    case kLeftSide:
        left = L0 + du;
        m_scaleCentre[0] = right, m_scaleCentre[1] = bottom;
        scalesU = true;
        break;
    case kRightSide:
        right = R0 + du;
        m_scaleCentre[0] = left, m_scaleCentre[1] = bottom;
        scalesU = true;
        break;
    case kTopSide:
        top = T0 + dv;
        m_scaleCentre[0] = left, m_scaleCentre[1] = bottom;
        scalesV = true;
        break;
    case kBottomSide:
        bottom = B0 + dv;
        m_scaleCentre[0] = left, m_scaleCentre[1] = top;
        scalesV = true;
        break;
    case kCentre:
    case kInside:
        left = L0 + du;
        right = R0 + du;
        bottom = B0 + dv;
        top = T0 + dv;
        m_offset[0] = du;
        m_offset[1] = dv;
        SetTranslationMatrix();
        break;
    default: {
        const double pressY = event.GetPressPosition().y;
        m_angle = (event.GetPosition().y - pressY) * kRadiansPerPixel;
        SetRotationMatrix();
        break;
    }
    }

    if (scalesU || scalesV) {
        // A frame of no extent along an axis scales nothing along it.
        double sx = 1.0, sy = 1.0;
        if (scalesU && R0 - L0 != 0.0)
            sx = (right - left) / (R0 - L0);
        if (scalesV && T0 - B0 != 0.0)
            sy = (top - bottom) / (T0 - B0);
        if (shift) {
            if (scalesU && scalesV)
                (vChosen ? sx : sy) = vChosen ? sy : sx;
            else if (scalesU)
                sy = sx;
            else
                sx = sy;
        }
        m_scale[0] = sx * m_pendingScale[0];
        m_scale[1] = sy * m_pendingScale[1];
        SetScaleMatrix();
    }
    ApplyTransform(false);
    RepaintAll();
}

void CtfTextureUVView::OnButtonUp(const CqvToolEvent&) {
    if (GetImage() == nullptr)
        return;
    if (!m_pointDragStart.empty())
        CommitPointDrag();
    if (!m_dragging)
        return;
    m_dragging = false;
    ApplyTransform(true);
    m_scale[0] = m_pendingScale[0];
    m_scale[1] = m_pendingScale[1];
    m_angle = m_pendingAngle;
    m_offset[0] = m_pendingOffset[0];
    m_offset[1] = m_pendingOffset[1];
    FitFrameToUVs(false);
    if (CgdWidget* window = GetParent())
        window->NotifyChange(kAllAspects, false, false);
    RepaintAll();
}

void CtfTextureUVView::CommitPointDrag() {
    BaseMap start;
    start.swap(m_pointDragStart);
    if (m_currentMesh == nullptr)
        return;
    if (CsgKernel* kernel = SceneKernel())
        kernel->TransformUV(m_currentMesh, start);
    MarkModified();
    RecordBaseUVs();
    FitFrameToUVs(false);
    RepaintAll();
}

void CtfTextureUVView::OnMouseWheel(const CqvToolEvent& event) {
    const int steps = event.GetWheelSteps();
    if (steps == 0)
        return;
    // Every step a positive factor, however many steps one event carries.
    ZoomBy(steps > 0 ? std::pow(0.7, steps) : std::pow(1.3, -steps));
    Invalidate();
}

void CtfTextureUVView::SetRotationMatrix() {
    const double c = std::cos(m_angle), s = std::sin(m_angle);
    About(m_matrix, c, -s, s, c, m_rotationCentre[0], m_rotationCentre[1]);
}

void CtfTextureUVView::SetScaleMatrix() {
    About(m_matrix, m_scale[0], 0.0, 0.0, m_scale[1], m_scaleCentre[0], m_scaleCentre[1]);
}

void CtfTextureUVView::SetTranslationMatrix() {
    Identity(m_matrix);
    m_matrix[0][2] = m_offset[0];
    m_matrix[1][2] = m_offset[1];
}

void CtfTextureUVView::ApplyTransform(bool commit) {
    if (m_currentMesh == nullptr)
        return;
    bool changed = false;
    CqvCollection<CqvHalfEdge*> loop;
    for (int f = 0; f < m_faces.GetCount(); ++f) {
        loop.Clear();
        m_faces[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvUV* uv = loop[k]->GetCurrentUV();
            if (uv == nullptr)
                continue;
            const auto found = m_base.try_emplace(uv, 0.0, 0.0, 0.0).first;
            const CqvVect3<double> next = Times(m_matrix, found->second);
            changed = changed || next.x != found->second.x || next.y != found->second.y ||
                      next.z != found->second.z;
            uv->Set(next);
        }
    }
    if (commit) {
        // A drag that ends where it began leaves no empty step behind.
        if (changed) {
            if (CsgKernel* kernel = SceneKernel())
                kernel->TransformUV(m_currentMesh, m_base);
            MarkModified();
        }
        RecordBaseUVs();
    }
    m_currentMesh->SetGeometryChanged();
    if (commit) {
        m_scale[0] = m_scale[1] = 1.0;
        m_angle = 0.0;
        m_offset[0] = m_offset[1] = 0.0;
    }
}

void CtfTextureUVView::SetScale(double factor, bool preview) {
    if (m_material == nullptr || m_currentMesh == nullptr)
        return;
    // No factor that collapses or breaks the layout.
    if (!std::isfinite(factor) || factor <= 0.0)
        return;
    m_scale[0] = m_scale[1] = factor;
    SetScaleMatrix();
    ApplyTransform(!preview);
    FitFrameToUVs(preview);
    m_currentMesh->SetGeometryChanged();
    RepaintAll();
}

void CtfTextureUVView::SetRotation(double degrees, bool preview) {
    if (m_material == nullptr || m_currentMesh == nullptr || !std::isfinite(degrees))
        return;
    m_angle = degrees * kRadiansPerDegree;
    SetRotationMatrix();
    ApplyTransform(!preview);
    FitFrameToUVs(preview);
    m_currentMesh->SetGeometryChanged();
    RepaintAll();
}

void CtfTextureUVView::FlipUVs(int axis) {
    if (GetImage() == nullptr || m_material == nullptr || m_currentMesh == nullptr)
        return;
    CtfkKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    WaitCursorScope wait;
    kernel->BeginActionGroup("Flip UVs");
    CqvCollection<CqvHalfEdge*> loop;
    for (int f = 0; f < m_faces.GetCount(); ++f) {
        loop.Clear();
        m_faces[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            CqvUV* uv = loop[k]->GetCurrentUV();
            if (uv == nullptr)
                continue;
            const CqvVect3<double>& b = m_base.try_emplace(uv, 0.0, 0.0, 0.0).first->second;
            if (axis == 1)
                uv->Set(b.x, 1.0 - b.y, 1.0);
            else
                uv->Set(1.0 - b.x, b.y, 1.0);
        }
    }
    if (m_faces.GetCount() > 0) {
        static_cast<CsgKernel*>(kernel)->TransformUV(m_currentMesh, m_base);
        MarkModified();
        RecordBaseUVs();
        FitFrameToUVs(false);
        m_currentMesh->SetGeometryChanged();
    }
    kernel->EndActionGroup();
    RepaintAll();
}

void CtfTextureUVView::RotateTexture(int direction) {
    if (GetImage() == nullptr || m_material == nullptr || m_currentMesh == nullptr)
        return;
    CtfkKernel* kernel = GetKernel();
    if (kernel == nullptr)
        return;
    WaitCursorScope wait;
    kernel->BeginActionGroup("Rotate Texture");
    static_cast<CsgKernel*>(kernel)->RotateTexture(m_material, direction == 1);
    Reload();
    kernel->EndActionGroup();
    RepaintAll();
}

void CtfTextureUVView::MarkModified() {
    CsgKernel* kernel = SceneKernel();
    if (CqvDatabase* database = kernel != nullptr ? kernel->GetDatabase() : nullptr)
        database->SetModified(true);
}

void CtfTextureUVView::RepaintAll() {
    if (GetWnd())
        Invalidate();
    InvalidateAllViews();
}
