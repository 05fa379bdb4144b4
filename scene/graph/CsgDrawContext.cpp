/*
 * Holds the state a view draws with and turns positions into one another: viewport pixels, world
 * points, shot-image pixels and camera coordinates. The conversions go through the camera's
 * Project and Unproject, with GetPickRay and Project as the two basic steps that the others build
 * on. Picking reads OpenGL selection records from a buffer that is allocated on first use and can
 * be doubled. The decorations issue immediate-mode OpenGL or cached display lists, so they need a
 * current context, and labels and arrows also need the camera.
 */
#include "scene/graph/CsgDrawContext.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

#include "foundation/geometry/CqvMatrix4.h"
#include "gl/CoglPort.h"
#include "gl/CqvglPort.h"
#include "scene/graph/CsgCamera.h"

// These settings are static, so a change reaches every context in the process and not just one
// view.
float CsgDrawContext::s_lineWidth = 1.2f;
float CsgDrawContext::s_thickLineWidth = 2.4f;
float CsgDrawContext::s_pointSize = 4.0f;
float CsgDrawContext::s_selectedPointSize = 8.0f;
int CsgDrawContext::s_maxBackgroundTextureSize = 4096;
double CsgDrawContext::s_textureProxyScale = 1.0;
int CsgDrawContext::s_distanceUnits = 2;
int CsgDrawContext::s_angleUnits = 7;
int CsgDrawContext::s_measurementDecimals = 2;
double CsgDrawContext::s_symbolScale = 1.0;
bool CsgDrawContext::s_applyToAllViews = false;
bool CsgDrawContext::s_showRulers = false;
bool CsgDrawContext::s_pickNearest = true;
CqvColor CsgDrawContext::s_wireframeColor(200, 200, 200);
CqvColor CsgDrawContext::s_selectionColor(255, 128, 64);
CqvColor CsgDrawContext::s_subMeshColor(0, 255, 128);
CqvColor CsgDrawContext::s_subMeshSelectedColor(150, 255, 150);
CqvColor CsgDrawContext::s_defaultColor(200, 200, 200);
CqvColor CsgDrawContext::s_rulerColor(250, 250, 250);

namespace {

// The position in the table is the choice number that the context stores, so reordering entries
// changes what a stored choice means. Choices 4 and 5 give source alpha and one minus source alpha
// in both tables. The source table has one entry more, GL_SRC_ALPHA_SATURATE.
const GLenum kSourceFactors[] = {GL_ZERO,      GL_ONE,       GL_DST_COLOR,           GL_ONE_MINUS_DST_COLOR,
                                 GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                 GL_SRC_ALPHA_SATURATE};
const GLenum kDestinationFactors[] = {GL_ZERO,      GL_ONE,       GL_SRC_COLOR,           GL_ONE_MINUS_SRC_COLOR,
                                      GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};

double Length(const CsgDrawContext::Vect& v) { return std::sqrt(v.Dot(v)); }

// A zero vector comes back unchanged, which avoids a division by zero; callers cannot count on
// unit length in that case.
CsgDrawContext::Vect Normalised(const CsgDrawContext::Vect& v) {
    const double l = Length(v);
    return l > 0.0 ? v * (1.0 / l) : v;
}

} // namespace

CsgDrawContext::CsgDrawContext(CsgCamera* camera) : m_camera(camera) { Prepare(); }

CsgDrawContext::~CsgDrawContext() = default;

// A redraw needs both the caller's request and automatic refresh; the mode itself is stored either
// way.
void CsgDrawContext::SetDrawingMode(int mode, bool refresh) {
    m_drawingMode = mode;
    if (refresh && m_autoRefresh) RequestRedraw();
}

// An odd mode switches automatic refresh off, after which SetDrawingMode no longer asks for a
// redraw. An even mode leaves the flag as it is and does not switch it on again.
void CsgDrawContext::SetRenderMode(int mode) {
    m_renderMode = mode;
    if (mode % 2 != 0) m_autoRefresh = false;
}

// A null camera is accepted here, but the coordinate methods and DrawArrow use the camera without
// testing it.
void CsgDrawContext::Prepare() {
    m_prepared = true;
    if (m_camera) m_camera->OnChanged();
}

// The index is not checked here. It stays inside the table because the setters refuse choices
// outside it.
unsigned CsgDrawContext::GetBlendSourceFactor() const { return kSourceFactors[m_blendSourceChoice]; }
unsigned CsgDrawContext::GetBlendDestinationFactor() const { return kDestinationFactors[m_blendDestinationChoice]; }

namespace {

// A choice outside 0 to count - 1 is ignored and the old value stays; with a count of 3, the
// values 0, 1 and 2 are taken.
void SetChoiceIn(int& field, int choice, int count) {
    if (choice >= 0 && choice < count)
        field = choice;
}

} // namespace

void CsgDrawContext::SetPolygonModeChoice(int choice) { SetChoiceIn(m_polygonModeChoice, choice, 3); }
void CsgDrawContext::SetCullFront(int choice) { SetChoiceIn(m_cullFront, choice, 2); }
void CsgDrawContext::SetTwoSidedLighting(int choice) { SetChoiceIn(m_twoSidedLighting, choice, 2); }
void CsgDrawContext::SetBlendSourceChoice(int choice) {
    SetChoiceIn(m_blendSourceChoice, choice, static_cast<int>(std::size(kSourceFactors)));
}
void CsgDrawContext::SetBlendDestinationChoice(int choice) {
    SetChoiceIn(m_blendDestinationChoice, choice, static_cast<int>(std::size(kDestinationFactors)));
}

// Keeps the scale between 0.01 and 1: 3.0 becomes 1.0 and 0 becomes 0.01, so the scale never
// reaches zero.
void CsgDrawContext::SetTextureProxyScale(double v) {
    s_textureProxyScale = v > 1.0 ? 1.0 : (v < 0.01 ? 0.01 : v);
}

// Coordinates -------------------------------------------------------------------

void CsgDrawContext::GetPickRay(const CqvPoint& viewport, Homogeneous& origin, Vect& direction) const {
    GetPickRay(CqvPoint2d(viewport.x, viewport.y), origin, direction);
}

// The ray starts on the near plane and its direction has unit length. Width and height must not be
// zero.
void CsgDrawContext::GetPickRay(const CqvPoint2d& viewport, Homogeneous& origin, Vect& direction) const {
    // Maps 0 to width onto -1 to 1: in a view 800 wide, x = 200 gives -0.5 and x = 400 gives 0.
    // For y, 0 is the bottom edge.
    const double ndcX = (2.0 / m_width) * viewport.x - 1.0;
    const double ndcY = viewport.y * (2.0 / m_height) - 1.0;
    // Depth -1 is the near plane and 1 the far plane in device coordinates, so the two points span
    // the pixel's whole line of sight.
    const Homogeneous nearPoint = m_camera->Unproject({ndcX, ndcY, -1.0, 1.0});
    const Homogeneous farPoint = m_camera->Unproject({ndcX, ndcY, 1.0, 1.0});
    origin = nearPoint;
    direction = Normalised(Vect(farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1], farPoint[2] - nearPoint[2]));
}

// The inverse of the mapping in GetPickRay: -1 goes to 0 and 1 to the full width or height. Points
// outside the frustum give positions outside the viewport; nothing is clamped.
CqvPoint2d CsgDrawContext::Project(const Homogeneous& world) const {
    const Homogeneous ndc = m_camera->Project(world);
    return CqvPoint2d((ndc[0] + 1.0) * m_width * 0.5, (ndc[1] + 1.0) * m_height * 0.5);
}

CqvPoint CsgDrawContext::ProjectToWindow(const Homogeneous& world) const {
    const CqvPoint2d p = Project(world);
    // Rounding down, where a plain cast would go towards zero, keeps pixels left of or below the
    // viewport apart from pixel 0: -0.3 becomes -1.
    return CqvPoint(static_cast<std::int32_t>(std::floor(p.x)), static_cast<std::int32_t>(std::floor(p.y)));
}

CqvPoint2d CsgDrawContext::WindowToCameraXY(const CqvPoint& window) const {
    return WindowToCameraXY(CqvPoint2d(window.x, window.y));
}

// Takes the point of the pixel's ray on the near plane and expresses it in camera space, where its
// depth is the same for every pixel and can be dropped.
CqvPoint2d CsgDrawContext::WindowToCameraXY(const CqvPoint2d& window) const {
    Homogeneous origin;
    Vect direction;
    GetPickRay(ToViewportPoint(window), origin, direction);
    const Vect local = m_camera->WorldToLocal(Vect(origin[0], origin[1], origin[2]));
    return CqvPoint2d(local.x, local.y);
}

CqvPoint2d CsgDrawContext::WindowToImage(const CqvPoint& window) const {
    return WindowToImage(CqvPoint2d(window.x, window.y));
}

CqvPoint2d CsgDrawContext::WindowToImage(const CqvPoint2d& window) const {
    Homogeneous origin;
    Vect direction;
    GetPickRay(ToViewportPoint(window), origin, direction);
    return m_camera->WorldToImage(Vect(origin[0], origin[1], origin[2]));
}

CqvPoint2d CsgDrawContext::ImageToViewport(const CqvPoint2d& image) const {
    const Vect world = m_camera->ImageToWorld(image);
    return Project({world.x, world.y, world.z, 1.0});
}

CqvPoint CsgDrawContext::ImageToViewportPoint(const CqvPoint2d& image) const {
    const CqvPoint2d p = ImageToViewport(image);
    return CqvPoint(static_cast<std::int32_t>(std::floor(p.x)), static_cast<std::int32_t>(std::floor(p.y)));
}

// Casts a ray through the pixel that lies the given number of pixels to the right of the point's
// own, and cuts it with the plane through the point that faces the camera. The distance from the
// point to that cut is the size.
double CsgDrawContext::GetWorldSizeOfPixels(const Vect& point, int pixels) const {
    const CqvPoint q = ProjectToWindow({point.x, point.y, point.z, 1.0});
    Homogeneous origin;
    Vect direction;
    GetPickRay(CqvPoint(q.x + pixels, q.y), origin, direction);
    const Vect view = m_camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0));
    const double distanceTerm = -view.Dot(point);
    const double denominator = view.Dot(direction);
    Vect r(0.0, 0.0, 0.0);
    const Vect o(origin[0], origin[1], origin[2]);
    // A ray parallel to the plane has no cut, and the division would blow up.
    if (std::fabs(denominator) >= 1e-10) {
        const double t = -(view.Dot(o) + distanceTerm) / denominator;
        r = o + direction * t;
    }
    return Length(r - point);
}

// Builds the rotation that turns the drawing axes to the object's own axes. With the camera as the
// object, a figure drawn in the xy plane faces the viewer.
CsgDrawContext::Matrix CsgDrawContext::GetFacingMatrix(const CsgTransformed* object) const {
    const Vect a = object->WorldToLocalVector(Vect(0.0, 1.0, 0.0));
    const Vect b = object->WorldToLocalVector(Vect(0.0, 0.0, 1.0));
    // The columns are the world axes as the object sees them. Taking x and y from cross products
    // keeps them at right angles to each other and to b.
    const Vect x = Normalised(a.Cross(b));
    const Vect y = Normalised(b.Cross(x));
    CqvMatrix4 m = CqvMatrix4::Identity;
    const Vect columns[3] = {x, y, b};
    for (int c = 0; c < 3; ++c) {
        m(0, c) = columns[c].x;
        m(1, c) = columns[c].y;
        m(2, c) = columns[c].z;
    }
    const CqvMatrix4 inverse = m.Inverse();
    Matrix result{};
    // OpenGL expects the matrix column by column: entry 13 is row 1, column 3.
    for (int i = 0; i < 16; ++i) result[static_cast<std::size_t>(i)] = inverse(i % 4, i / 4);
    return result;
}

void CsgDrawContext::CheckVendor() {
    if (m_vendorChecked) return;
    // glGetString needs a current context, so the port is made current before the query.
    if (auto* port = dynamic_cast<CqvglPort*>(m_port)) port->MakeCurrent();
    const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    if (vendor && std::strstr(vendor, "NVIDIA"))
        m_vendorNvidia = true;
    else if (vendor && std::strstr(vendor, "ATI"))
        m_vendorAti = true;
    m_vendorChecked = true;
}

double CsgDrawContext::GetPolygonOffsetFactor(double distance) {
    CheckVendor();
    // The two cases meet at 2000, where 4000 / 2000 is 2, so the offset does not jump; at 4000 it
    // has fallen to 1.
    if (m_vendorNvidia) return distance > 2000.0 ? 4000.0 / distance : 2.0;
    if (m_vendorAti) return 1.0 / distance;
    return 1.0;
}

// Picking -----------------------------------------------------------------------

std::uint32_t* CsgDrawContext::GetSelectionBuffer() {
    // The capacity counts 32-bit words, not bytes or hits.
    if (!m_selectionBuffer) m_selectionBuffer = std::make_unique<std::uint32_t[]>(m_selectionBufferCapacity);
    return m_selectionBuffer.get();
}

// Doubles the buffer and drops its contents, so the pick has to be drawn again. Pointers from
// GetSelectionBuffer become invalid, and OpenGL must be given the new one. Returns false, with the
// buffer unchanged, once the capacity exceeds 2^25 words.
bool CsgDrawContext::GrowSelectionBuffer() {
    if (m_selectionBufferCapacity > (1 << 25)) return false;
    // Allocating before the capacity changes keeps the two in step if the allocation throws.
    m_selectionBuffer = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(m_selectionBufferCapacity) * 2);
    m_selectionBufferCapacity *= 2;
    return true;
}

// Each record is a name count, the least and greatest depth, then the names from the bottom of the
// stack up. The pair takes the first and last name: a record 2, min, max, 7, 42 gives (7, 42), and
// the next record starts 5 words on. With a single name both halves are equal. Without a hit the
// pair is left untouched.
bool CsgDrawContext::ScanHits(int hitCount, bool nearest, NamePair& pair) {
    // OpenGL reports a negative count when the hits did not fit in the buffer.
    if (hitCount < 0) return false;
    const std::uint32_t* buffer = GetSelectionBuffer();
    float best = nearest ? FLT_MAX : -FLT_MAX;
    bool found = false;
    std::size_t cursor = 0;
    for (int i = 0; i < hitCount; ++i) {
        if (cursor + 3 > static_cast<std::size_t>(m_selectionBufferCapacity)) break;
        const std::uint32_t names = buffer[cursor];
        // The test before it guarantees cursor + 3 is within the capacity, so this unsigned
        // subtraction cannot wrap round.
        if (names > static_cast<std::size_t>(m_selectionBufferCapacity) - cursor - 3) break; // cut record
        if (names != 0) {
            // Both searches compare the least depth of a record. The factor only scales the values
            // to the range 0 to 2; their order is what counts. On equal depths the earlier record
            // wins.
            const float depth = static_cast<float>(buffer[cursor + 1] * std::ldexp(1.0, -31));
            if (nearest ? depth < best : depth > best) {
                best = depth;
                pair = NamePair(buffer[cursor + 3], buffer[cursor + 2 + names]);
                found = true;
            }
        }
        cursor += names + 3;
    }
    return found;
}

bool CsgDrawContext::GetNearestHit(int hitCount, NamePair& pair) { return ScanHits(hitCount, true, pair); }

bool CsgDrawContext::GetFarthestHit(int hitCount, NamePair& pair) { return ScanHits(hitCount, false, pair); }

// Appends to the caller's list without clearing it. True means the count was valid, even if no
// pair was added; records without names are skipped.
bool CsgDrawContext::GetAllHits(int hitCount, std::vector<NamePair>& pairs) {
    if (hitCount < 0) return false;
    const std::uint32_t* buffer = GetSelectionBuffer();
    std::size_t cursor = 0;
    for (int i = 0; i < hitCount; ++i) {
        if (cursor + 3 > static_cast<std::size_t>(m_selectionBufferCapacity)) break;
        const std::uint32_t names = buffer[cursor];
        if (names > static_cast<std::size_t>(m_selectionBufferCapacity) - cursor - 3) break;
        if (names != 0) pairs.emplace_back(buffer[cursor + 3], buffer[cursor + 2 + names]);
        cursor += names + 3;
    }
    return true;
}

// Decorations -------------------------------------------------------------------

void CsgDrawContext::DrawUnitCircle(bool filled) {
    // Filled and outline circles have a list each, compiled on the first call. A failed glGenLists
    // leaves 0, so the next call tries again.
    unsigned& list = filled ? m_circleFilledList : m_circleOutlineList;
    if (list == 0) {
        list = glGenLists(1);
        if (list == 0) return;
        glNewList(list, GL_COMPILE);
        if (filled) {
            glBegin(GL_POLYGON);
            glNormal3d(0.0, 0.0, 1.0);
        } else {
            glBegin(GL_LINE_STRIP);
        }
        // Steps of 6 degrees; step 60 repeats the starting point, which closes the line strip.
        for (int step = 0; step <= 60; ++step) {
            const double a = step * 6.0 * M_PI / 180.0;
            glVertex3d(std::cos(a), std::sin(a), 0.0);
        }
        glEnd();
        glEndList();
    }
    glCallList(list);
}

void CsgDrawContext::DrawUnitCube(bool filled) {
    if (m_cubeList == 0) {
        m_cubeList = glGenLists(1);
        if (m_cubeList == 0) return;
        // As a strip, the ten points trace the four edges at y = 1, one upright and the four edges
        // at y = -1. The pairs in the second table add the three uprights left, making twelve
        // edges.
        static const double path[10][3] = {{-1, 1, -1}, {-1, 1, 1},  {1, 1, 1},   {1, 1, -1},  {-1, 1, -1},
                                           {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}};
        static const double edges[6][3] = {{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}, {1, 1, -1}, {1, -1, -1}};
        glNewList(m_cubeList, GL_COMPILE);
        if (filled) {
            glBegin(GL_POLYGON);
            glNormal3d(0.0, 0.0, 1.0);
        } else {
            glBegin(GL_LINE_STRIP);
        }
        for (const auto& p : path) glVertex3dv(p);
        glEnd();
        glBegin(GL_LINES);
        for (const auto& p : edges) glVertex3dv(p);
        glEnd();
        glEndList();
    }
    glCallList(m_cubeList);
}

// The right end comes to 0.8 n + 0.2, so the box grows by 0.8 of a text height per character: 5
// characters span -0.5 to 4.2.
std::pair<double, double> CsgDrawContext::LabelBoxSpan(int n) { return {-0.5, (n - 1) + (6 - n) * 0.2}; }

// Blending stays on and the depth test off on return; only the matrix is restored.
void CsgDrawContext::DrawLabelBackground(const Vect& anchor, const Vect& position, const CqvString& text) {
    glPushMatrix();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const int fontSize = m_port ? m_port->GetCurrentFontSize() : 0;
    // The world size of one font height at the anchor; scaling by it keeps the box the same size
    // on screen at any distance.
    const double s = GetWorldSizeOfPixels(anchor, fontSize);
    glTranslatef(static_cast<float>(position.x), static_cast<float>(position.y), static_cast<float>(position.z));
    const Matrix facing = GetFacingMatrix(m_camera);
    glMultMatrixd(facing.data());
    glScaled(s, s, 1.0);
    glColor4ub(255, 255, 255, 70);
    glDisable(GL_DEPTH_TEST);
    const auto [left, right] = LabelBoxSpan(text.GetLength());
    DrawRoundedRect(left, 1.2, right, -0.2);
    glPopMatrix();
}

// Width and height should be at least 0.8, twice the radius, or the corners overlap. The box of a
// one-character label is 1.5 by 1.4.
void CsgDrawContext::DrawRoundedRect(double left, double top, double right, double bottom) {
    // Each arc runs from the end of one side to the start of the next.
    const double r = 0.4;
    glBegin(GL_POLYGON);
    DrawCornerArc(CqvPoint2d(left, top - r), CqvPoint2d(left + r, top), true);        // top left
    DrawCornerArc(CqvPoint2d(right - r, top), CqvPoint2d(right, top - r), false);     // top right
    DrawCornerArc(CqvPoint2d(right, bottom + r), CqvPoint2d(right - r, bottom), true); // bottom right
    DrawCornerArc(CqvPoint2d(left + r, bottom), CqvPoint2d(left, bottom + r), false); // bottom left
    glEnd();
}

void CsgDrawContext::DrawCornerArc(const CqvPoint2d& first, const CqvPoint2d& second, bool flag) {
    // The flag picks which of the two possible corners is the centre, the one inside the
    // rectangle. It alternates because the arcs start on an upright side and on a level side in
    // turn.
    const CqvPoint2d c = flag ? CqvPoint2d(second.x, first.y) : CqvPoint2d(first.x, second.y);
    const float r = static_cast<float>(std::hypot(first.x - c.x, first.y - c.y));
    const double ul = std::hypot(first.x - c.x, first.y - c.y);
    const double vl = std::hypot(second.x - c.x, second.y - c.y);
    // An arc without extent adds a single point and avoids dividing by zero below.
    if (ul <= 0.0 || vl <= 0.0) {
        glVertex2d(first.x, first.y);
        return;
    }
    const CqvPoint2d u((first.x - c.x) / ul, (first.y - c.y) / ul);
    const CqvPoint2d v((second.x - c.x) / vl, (second.y - c.y) / vl);
    for (int i = 0; i <= 3; ++i) {
        const double t = i / 3.0;
        // The squares of a and b add up to 1, so each point lies on the circle without any
        // trigonometry. i = 0 gives the first point and i = 3 the second.
        const double a = std::sqrt(1.0 - t), b = std::sqrt(t);
        glVertex2d(c.x + (u.x * a + v.x * b) * r, c.y + (u.y * a + v.y * b) * r);
    }
}

// h is the length of a head and h / k half its width when the arrow lies across the view: h = 10
// and k = 4 give 2.5 to each side. k must not be zero.
void CsgDrawContext::DrawArrow(const Vect& a, const Vect& b, double h, double k, bool bothEnds) {
    const Vect view = m_camera->LocalToWorldVector(Vect(0.0, 0.0, -1.0));
    const Vect d = b - a;
    double l = Length(d);
    // For coinciding ends this only prevents a division by zero; d is then practically zero and
    // the arrow shrinks to a point.
    if (std::fabs(l) <= 1e-10) l = 1.0;
    // At right angles to both the arrow and the line of sight, so the heads turn their flat side
    // to the viewer.
    const Vect w = d.Cross(view);
    const Vect along = d * (h / l);
    const Vect across = w * (h / (k * l));
    if (bothEnds) {
        glBegin(GL_POLYGON);
        const Vect p1 = a + along + across, p2 = a + along - across;
        glVertex3d(a.x, a.y, a.z), glVertex3d(p1.x, p1.y, p1.z), glVertex3d(p2.x, p2.y, p2.z);
        glEnd();
    }
    glBegin(GL_POLYGON);
    const Vect q1 = b - along + across, q2 = b - along - across;
    glVertex3d(b.x, b.y, b.z), glVertex3d(q1.x, q1.y, q1.z), glVertex3d(q2.x, q2.y, q2.z);
    glEnd();
    // The shaft stops at the base of each head, so the line does not run through to the tip.
    const Vect from = bothEnds ? a + along : a;
    const Vect to = b - along;
    glBegin(GL_LINES);
    glVertex3d(from.x, from.y, from.z);
    glVertex3d(to.x, to.y, to.z);
    glEnd();
}

// Splits the line into n equal parts in alternating colours. The part at A has the second colour:
// with n = 5 it takes parts 0, 2 and 4, and the first colour takes 1 and 3.
void CsgDrawContext::DrawDashedLine(const Vect& a, const Vect& b, int n, const unsigned char colour1[3],
                                    const unsigned char colour2[3]) {
    if (n <= 0) return;
    const Vect d = b - a;
    // The parts run from A to B: the last one ends at B.
    auto segment = [&](int k) {
        const Vect p = a + d * (static_cast<double>(k) / n);
        const Vect q = a + d * (static_cast<double>(k + 1) / n);
        glVertex3d(p.x, p.y, p.z);
        glVertex3d(q.x, q.y, q.z);
    };
    glBegin(GL_LINES);
    // The colour bytes are stored blue, green, red, so they are passed in reverse order.
    glColor4ub(colour1[2], colour1[1], colour1[0], 150);
    for (int k = 1; k < n; k += 2) segment(k);
    glColor4ub(colour2[2], colour2[1], colour2[0], 150);
    for (int k = 0; k < n; k += 2) segment(k);
    glEnd();
}
