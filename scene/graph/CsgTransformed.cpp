/*
 * Places objects in a tree of groups and answers draw, pick and coordinate queries from it. World
 * matrices are rebuilt on each call by recursing up the parent links, and the space conversions
 * all go through the matrix getters. Drawing instead nests local matrices on the OpenGL stack,
 * while picking projects the world pivot into the window. SetParent keeps the parent link and the
 * group's child list in step and refuses cycles, on which the recursion relies to end.
 */
#include "scene/graph/CsgTransformed.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/RotationParameters.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/graph/CsgGroup.h"
#include "scene/graph/sgGLMatrix.h"

namespace {

using Vect = CsgTransformed::Vect;
using Homogeneous = CsgTransformed::Homogeneous;

// Uses only the upper-left 3x3 part, so translation has no effect but scaling does. With scale 2
// and translation (5, 0, 0), the vector (1, 0, 0) becomes (2, 0, 0), where a point would land at
// (7, 0, 0).
Vect Direction(const CqvMatrix4& m, const Vect& v) {
    return Vect(m.a00 * v.x + m.a01 * v.y + m.a02 * v.z, m.a10 * v.x + m.a11 * v.y + m.a12 * v.z,
                m.a20 * v.x + m.a21 * v.y + m.a22 * v.z);
}

// Treats h as a column and returns w undivided. An input w of 0 drops the translation column, so h
// then behaves as a direction.
Homogeneous Full(const CqvMatrix4& m, const Homogeneous& h) {
    // The braces zero the array, which the += below needs as its starting value.
    Homogeneous out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r] += m(r, c) * h[c];
    return out;
}

} // namespace

CsgTransformed::CsgTransformed() {
    RegisterProperty(kFirstPropertyId, &m_transformProperty);
}

CsgTransformed::~CsgTransformed() {
    // Takes this object out of the group's child list before its memory goes away.
    SetParent(nullptr);
}

void CsgTransformed::Draw(CsgDrawContext& context, CsgMaterial* material) {
    if (!IsVisible())
        return;
    // The push and pop confine the local matrix to this object, so whatever is drawn next starts
    // from the parent's matrix again.
    glPushMatrix();
    glMultMatrixd(sgToGLMatrix(GetLocalMatrix()).data());
    DrawLocal(context, material);
    glPopMatrix();
}

void CsgTransformed::DrawLocal(CsgDrawContext& context, CsgMaterial*) {
    if (context.GetEditMode() != kPivotEditMode)
        return;
    // Object space: Draw has applied the local matrix already.
    const Vect p = GetTransformParams().GetRotationPivot();
    if (m_pivotSelected) {
        unsigned char bgr[3];
        CsgDrawContext::GetSelectionColor(bgr);
        const float size = CsgDrawContext::GetSelectedPointSize();
        glPointSize(size);
        // The colour bytes come as blue, green, red and OpenGL wants red first, hence the falling
        // indices: bytes 0, 128, 255 give red 255, green 128, blue 0.
        glColor3ub(bgr[2], bgr[1], bgr[0]);
        // Lets the pivot show through geometry in front of it. This and the point size must be set
        // outside glBegin and glEnd, which is why the halo needs a second batch.
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_POINTS);
        glVertex3d(p.x, p.y, p.z);
        glEnd();
        glColor4f(bgr[2] / 255.0f, bgr[1] / 255.0f, bgr[0] / 255.0f, 0.5f);
        glPointSize(size * 3.0f);
    } else {
        const float size = CsgDrawContext::GetPointSize();
        glDisable(GL_DEPTH_TEST);
        glColor4f(0.4f, 0.4f, 1.0f, 1.0f);
        glPointSize(size);
        glBegin(GL_POINTS);
        glVertex3d(p.x, p.y, p.z);
        glEnd();
        glColor4f(0.4f, 0.4f, 1.0f, 0.5f);
        glPointSize(size * 4.0f);
    }
    // The half-transparent halo around the solid point.
    glBegin(GL_POINTS);
    glVertex3d(p.x, p.y, p.z);
    glEnd();
    // Depth testing is on afterwards, whatever its state was before the call.
    glEnable(GL_DEPTH_TEST);
}

bool CsgTransformed::ProjectPivot(CsgDrawContext& context, Homogeneous& world, CqvPoint& window) const {
    const Vect p = GetTransformParams().GetRotationPivot();
    world = LocalToWorldHomogeneous({p.x, p.y, p.z, 1.0});
    const Homogeneous at{world[0], world[1], world[2], 1.0};
    // Flooring a point at infinity, or one beyond the integer range, has no
    // window point: such a pivot is never picked.
    const CqvPoint2d q = context.Project(at);
    // Integer division gives 1073741823, half the 32-bit range. The test has to come before
    // ProjectToWindow, which yields integer coordinates.
    constexpr double kLimit = std::numeric_limits<std::int32_t>::max() / 2;
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || std::fabs(q.x) >= kLimit || std::fabs(q.y) >= kLimit)
        return false;
    window = context.ProjectToWindow(at);
    return true;
}

bool CsgTransformed::SelectInRect(const CqvRect& rect, CsgDrawContext& context, int& pickMode,
                                  CqvCollection<int>&) {
    if (pickMode != kPickByPivot)
        return false;
    Homogeneous world;
    CqvPoint q;
    // The order matters: q is set only when ProjectPivot succeeds.
    return ProjectPivot(context, world, q) && rect.Contains(q);
}

bool CsgTransformed::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode, int&) {
    if (pickMode != kPickByPivot)
        return false;
    Homogeneous world;
    CqvPoint q;
    if (!ProjectPivot(context, world, q))
        return false;
    // Widening to double before subtracting avoids integer overflow for far-apart points.
    const double dx = static_cast<double>(point.x) - q.x;
    const double dy = static_cast<double>(point.y) - q.y;
    // Strictly closer: with a pick size of 5, offsets 3 and 4 (distance 5) miss, while 3 and 3
    // (about 4.24) hit. On a miss, hit keeps its old value.
    if (context.GetPickSize() > std::sqrt(dx * dx + dy * dy)) {
        hit = Vect(world[0], world[1], world[2]);
        return true;
    }
    return false;
}

CsgBoundingBox CsgTransformed::GetBoundingBox(CsgBoundingBox& box, bool) {
    box = m_boundingBox;
    return box;
}

void CsgTransformed::CopyFrom(const CsgTransformed& other) {
    SetId(other.GetId());
    SetName(other.GetName());
    GetTransformParams() = other.GetTransformParams();
    m_parent = other.m_parent;
}

bool CsgTransformed::IsRoot() const {
    // An object that is its own parent counts as a root too, which ends the upward recursion
    // there.
    return m_parent == nullptr || m_parent == this;
}

int CsgTransformed::SetParent(CsgGroup* group) {
    // Also covers a null group for an object that has no parent.
    if (group == m_parent)
        return -1;
    // Climbs from the new group to the top. If A holds B and B holds C, moving A into C visits C,
    // B, then A and is refused.
    for (const CsgTransformed* g = group; g != nullptr; g = g->m_parent)
        if (g == this)
            return -1;
    CsgGroup* old = m_parent;
    // The link goes first, so the groups see this object as already moved
    // and do not call back.
    m_parent = nullptr;
    if (old != nullptr)
        old->RemoveChild(this);
    // Set before AddChild, so the group already finds itself as this object's parent.
    m_parent = group;
    // Becoming a root also returns -1, so the result alone does not tell success from refusal.
    return group != nullptr ? group->AddChild(this) : -1;
}

CqvMatrix4 CsgTransformed::GetLocalMatrix() const {
    return GetTransformParams().GetMatrix();
}

CqvMatrix4 CsgTransformed::GetWorldMatrix() const {
    if (IsRoot())
        return GetLocalMatrix();
    CqvMatrix4 m;
    // Own placement first, then the ancestors'. A child moved by 1 along x in a group scaled by 2
    // has its origin at x = 2; the opposite order would give 1.
    m.SetProduct(GetLocalMatrix(), m_parent->GetWorldMatrix());
    return m;
}

CqvMatrix4 CsgTransformed::GetParentWorldMatrix() const {
    return IsRoot() ? CqvMatrix4::Identity : m_parent->GetWorldMatrix();
}

CqvMatrix4 CsgTransformed::GetInverseLocalMatrix() const {
    // Inverted anew on each call; for many points, fetch the matrix once and reuse it.
    return GetLocalMatrix().Invert();
}

CqvMatrix4 CsgTransformed::GetInverseWorldMatrix() const {
    return GetWorldMatrix().Invert();
}

CqvMatrix4 CsgTransformed::GetInverseParentWorldMatrix() const {
    return GetParentWorldMatrix().Invert();
}

Vect CsgTransformed::LocalToParent(const Vect& p) const {
    return GetLocalMatrix().TransformPoint(p);
}
Vect CsgTransformed::LocalToParentVector(const Vect& v) const {
    return Direction(GetLocalMatrix(), v);
}
Homogeneous CsgTransformed::LocalToParentHomogeneous(const Homogeneous& h) const {
    return Full(GetLocalMatrix(), h);
}
Vect CsgTransformed::LocalToWorld(const Vect& p) const {
    return GetWorldMatrix().TransformPoint(p);
}
// Not suited to surface normals under uneven scaling, which need the inverse transpose.
Vect CsgTransformed::LocalToWorldVector(const Vect& v) const {
    return Direction(GetWorldMatrix(), v);
}
Homogeneous CsgTransformed::LocalToWorldHomogeneous(const Homogeneous& h) const {
    return Full(GetWorldMatrix(), h);
}
Vect CsgTransformed::ParentToWorld(const Vect& p) const {
    return GetParentWorldMatrix().TransformPoint(p);
}
Vect CsgTransformed::ParentToWorldVector(const Vect& v) const {
    return Direction(GetParentWorldMatrix(), v);
}
Homogeneous CsgTransformed::ParentToWorldHomogeneous(const Homogeneous& h) const {
    return Full(GetParentWorldMatrix(), h);
}
Vect CsgTransformed::ParentToLocal(const Vect& p) const {
    return GetInverseLocalMatrix().TransformPoint(p);
}
Vect CsgTransformed::ParentToLocalVector(const Vect& v) const {
    return Direction(GetInverseLocalMatrix(), v);
}
Homogeneous CsgTransformed::ParentToLocalHomogeneous(const Homogeneous& h) const {
    return Full(GetInverseLocalMatrix(), h);
}
Vect CsgTransformed::WorldToLocal(const Vect& p) const {
    return GetInverseWorldMatrix().TransformPoint(p);
}
Vect CsgTransformed::WorldToLocalVector(const Vect& v) const {
    return Direction(GetInverseWorldMatrix(), v);
}
Homogeneous CsgTransformed::WorldToLocalHomogeneous(const Homogeneous& h) const {
    return Full(GetInverseWorldMatrix(), h);
}
Vect CsgTransformed::WorldToParent(const Vect& p) const {
    return GetInverseParentWorldMatrix().TransformPoint(p);
}
Vect CsgTransformed::WorldToParentVector(const Vect& v) const {
    return Direction(GetInverseParentWorldMatrix(), v);
}
Homogeneous CsgTransformed::WorldToParentHomogeneous(const Homogeneous& h) const {
    return Full(GetInverseParentWorldMatrix(), h);
}

Vect CsgTransformed::PivotAxisToWorld(const Vect& v) const {
    const CsgTransformParams& t = GetTransformParams();
    // The orientation branch is a pure rotation and keeps the vector's length; the world matrix
    // below also applies scaling.
    if (t.IsPivotReferenceSet())
        return RotationFromEulerAngles1(t.GetPivotOrientation()).Transform(v);
    return LocalToWorldVector(v);
}

Vect CsgTransformed::WorldToPivotAxis(const Vect& v) const {
    const CsgTransformParams& t = GetTransformParams();
    if (t.IsPivotReferenceSet())
        return Transpose3x3(RotationFromEulerAngles1(t.GetPivotOrientation())).Transform(v);
    return WorldToLocalVector(v);
}

void CsgTransformed::SetShown(bool shown) {
    // An object hidden before it was made non-hideable stays hidden, since showing it is ignored
    // as well.
    if (m_hideable)
        m_shown = shown;
}

bool CsgTransformed::IsVisible() const {
    if (!m_shown)
        return false;
    // One hidden ancestor hides everything below it, whatever the flags of the objects there.
    return IsRoot() || m_parent->IsVisible();
}
