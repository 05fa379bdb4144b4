// The transform queries of the exporter base and the triangulation of faces.
#include "converters/exporter/CGenericTranslator.h"

#include "converters/exporter/cvFiles.h"
#include "foundation/geometry/CqvTesselator2.h"
#include "qvml/project/CqvmlProject.h"

#include <cmath>

// A missing transform and a transform without this part both read as no translation, so callers
// need no test.
CqvVect3<double> CGenericTranslator::ReadTranslation(const CqvmlTransform* transform) {
    const CqvmlTranslation* t = transform ? transform->GetTranslation() : nullptr;
    return t ? CqvVect3<double>(t->GetX(), t->GetY(), t->GetZ()) : CqvVect3<double>();
}

// The document holds degrees, while the result is in radians, as the matrix functions and
// ExtractRotation use them.
CqvVect3<double> CGenericTranslator::ReadRotation(const CqvmlTransform* transform) {
    const CqvmlRotation* r = transform ? transform->GetRotation() : nullptr;
    return r ? CqvVect3<double>(DegreesToRadians(r->GetX()), DegreesToRadians(r->GetY()),
                                DegreesToRadians(r->GetZ()))
             : CqvVect3<double>();
}

// The neutral scaling is 1 on each axis. A default vector, as used for the other two parts, would
// not do here.
CqvVect3<double> CGenericTranslator::ReadScaling(const CqvmlTransform* transform) {
    const CqvmlScaling* s = transform ? transform->GetScaling() : nullptr;
    return s ? CqvVect3<double>(s->GetX(), s->GetY(), s->GetZ()) : CqvVect3<double>(1, 1, 1);
}

// Objects are numbered among the mesh objects only, while the matrices are stored per node, so an
// object index must pass through here first. Each mesh object must have an entry in m_nodeIndex,
// because the lookup result is used without a test.
int CGenericTranslator::NodeOf(int o) const {
    return static_cast<int>(m_nodeIndex.find(m_meshObjects[o])->second);
}

CqvVect3<double> CGenericTranslator::GetLocalTranslation(int o) const {
    return ReadTranslation(m_meshObjects[o]->GetTransform());
}

// Reads the rotation part alone. The rotation axis and the pivots, which ComposeTransform also
// applies, are not in it.
CqvVect3<double> CGenericTranslator::GetLocalRotation(int o) const {
    return ReadRotation(m_meshObjects[o]->GetTransform());
}

CqvVect3<double> CGenericTranslator::GetLocalScaling(int o) const {
    return ReadScaling(m_meshObjects[o]->GetTransform());
}

CqvMatrix44 CGenericTranslator::GetLocalMatrix(int o) const {
    return m_localMatrices[NodeOf(o)];
}

CqvMatrix44 CGenericTranslator::GetWorldMatrix(int o) const {
    return m_worldMatrices[NodeOf(o)];
}

// Rebuilds the matrix from the extracted angles instead of copying the upper left part, which
// would carry the node's scaling along.
CqvMatrix33 CGenericTranslator::GetNodeRotationMatrix(int n) const {
    const CqvVect3<double> a = ExtractRotationWithoutScaling(GetNodeMatrix(n));
    return cv44::UpperLeft(cv44::RotationZYX(a.x, a.y, a.z));
}

// Divides each column by its length before reading the angles, because ExtractRotation compares
// entries of different columns. A turn of 45 degrees about x with a z scaling of 2 would otherwise
// read as atan2(0.707, 1.414), about 26.6 degrees.
CqvVect3<double> CGenericTranslator::ExtractRotationWithoutScaling(const CqvMatrix44& m) {
    const CqvVect3<double> s = ExtractScaling(m);
    CqvMatrix44 r = m;
    // A column of length zero keeps the factor 1, which avoids a division by zero.
    const double k[3] = {s.x > 0 ? 1 / s.x : 1, s.y > 0 ? 1 / s.y : 1, s.z > 0 ? 1 / s.z : 1};
    r.a00 *= k[0], r.a10 *= k[0], r.a20 *= k[0];
    r.a01 *= k[1], r.a11 *= k[1], r.a21 *= k[1];
    r.a02 *= k[2], r.a12 *= k[2], r.a22 *= k[2];
    return ExtractRotation(r);
}

CqvVect3<double> CGenericTranslator::ExtractTranslation(const CqvMatrix44& m) {
    return {m.a03, m.a13, m.a23};
}

// Reads x, y and z angles in radians for a matrix that turns about x first, then y, then z, the
// order RotationZYX builds. As h is not negative, y stays within 90 degrees either way. A stored
// turn of 120 degrees about y therefore comes back as 60 about y with half turns about x and z,
// which is the same rotation.
CqvVect3<double> CGenericTranslator::ExtractRotation(const CqvMatrix44& m) {
    // This is the size of the cosine of y. Near zero, x and z turn about the same line and only
    // their combination is known, so z is set to 0 and x takes the whole turn.
    const double h = std::hypot(m.a00, m.a10);
    if (h < 1e-10)
        return {std::atan2(-m.a12, m.a11), std::atan2(-m.a20, h), 0.0};
    return {std::atan2(m.a21, m.a22), std::atan2(-m.a20, h), std::atan2(m.a10, m.a00)};
}

// The lengths of the three columns. They carry no sign, so a mirrored axis reads as a positive
// scaling.
CqvVect3<double> CGenericTranslator::ExtractScaling(const CqvMatrix44& m) {
    return {std::sqrt(m.a00 * m.a00 + m.a10 * m.a10 + m.a20 * m.a20),
            std::sqrt(m.a01 * m.a01 + m.a11 * m.a11 + m.a21 * m.a21),
            std::sqrt(m.a02 * m.a02 + m.a12 * m.a12 + m.a22 * m.a22)};
}

// Builds the matrix from right to left, the rightmost factor acting on a point first: scaling
// about its pivot, scaling compensation, rotation axis and rotation about the rotation pivot,
// rotation compensation, translation. The products do not commute, so the order must stay. A null
// transform gives the identity.
void CGenericTranslator::ComposeTransform(CqvMatrix44& matrix, const CqvmlTransform* transform) {
    using namespace cv44;
    matrix = Identity();
    if (!transform)
        return;
    // Generic because the parts are different classes with the same getters. A missing part
    // becomes the identity and drops out of the product.
    auto translation = [](const auto* part, double sign) {
        return part ? Translation(sign * part->GetX(), sign * part->GetY(), sign * part->GetZ()) : Identity();
    };
    auto rotation = [](const auto* part) {
        return part ? RotationZYX(DegreesToRadians(part->GetX()), DegreesToRadians(part->GetY()),
                                  DegreesToRadians(part->GetZ()))
                    : Identity();
    };
    const CqvmlScaling* s = transform->GetScaling();
    const CqvMatrix44 S = s ? Scaling(s->GetX(), s->GetY(), s->GetZ()) : Identity();
    // Moves the scaling pivot to the origin, scales, and moves it back. With the pivot at x = 1
    // and a scaling of 2, a point at 3 goes to 2, then 4, then 5, while the pivot itself stays at
    // 1.
    const CqvMatrix44 K = Multiply(translation(transform->GetScalingCompensation(), 1),
                                   Multiply(translation(transform->GetScalingPivot(), 1),
                                            Multiply(S, translation(transform->GetScalingPivot(), -1))));
    CqvMatrix44 B = Identity(), Binv = Identity();
    if (const CqvmlRotationPivot* rp = transform->GetRotationPivot()) {
        // The rotation acts on points already scaled, so its pivot must go through K as well. With
        // a plain scaling of 2, a pivot at 1 lies at 2 when the rotation starts.
        const CqvVect3<double> b = TransformPoint(K, {rp->GetX(), rp->GetY(), rp->GetZ()});
        B = Translation(b.x, b.y, b.z);
        Binv = Translation(-b.x, -b.y, -b.z);
    }
    CqvMatrix44 M = Multiply(Binv, K);
    M = Multiply(rotation(transform->GetRotationAxis()), M);
    M = Multiply(rotation(transform->GetRotation()), M);
    M = Multiply(B, M);
    M = Multiply(translation(transform->GetRotationCompensation(), 1), M);
    matrix = Multiply(translation(transform->GetTranslation(), 1), M);
}

// Adds to triangles without clearing it, so that AppendTriangles can gather many faces in one
// list. If the cut fails, nothing is added; if it stops short, the triangles found are kept and
// the shortage is reported.
void CGenericTranslator::AppendFaceTriangles(int o, const CqvmlFace* face,
                                             CqvCollection<CqvTriangle>& triangles) const {
    const CqvCollection<CqvmlVertex*> corners = GetFaceVertices(o, face);
    CqvTesselator2 tesselator;
    tesselator.Clear();
    tesselator.m_vertices.reserve(static_cast<std::size_t>(corners.GetCount()));
    // Records go in with the same numbering as corners, which lets the triangle indices be used on
    // corners directly afterwards.
    for (int i = 0; i < corners.GetCount(); ++i) {
        CqvTesselatorVertex record;
        record.Clear();
        record.x = corners[i]->GetX();
        record.y = corners[i]->GetY();
        record.z = corners[i]->GetZ();
        tesselator.m_vertices.push_back(record);
    }
    const bool cut = tesselator.Tesselate();
    // A simple polygon with n corners cuts into n - 2 triangles, so 5 corners should give 3.
    const int expected = corners.GetCount() - 2;
    if (!cut || static_cast<int>(tesselator.m_triangles.size()) < expected)
        ReportUncutFace(o, face, cut ? static_cast<int>(tesselator.m_triangles.size()) : 0);
    if (!cut)
        return;
    for (const auto& t : tesselator.m_triangles)
        triangles.Add(CqvTriangle(corners[t[0]], corners[t[1]], corners[t[2]]));
}

// Adds a line to m_warnings, naming the face by its one-based position in the mesh. With 5 corners
// and 2 triangles found, the text ends in "only 2 of 3 triangles could be cut".
void CGenericTranslator::ReportUncutFace(int o, const CqvmlFace* face, int found) const {
    // Once per face, however often the writers ask for its triangles.
    if (!m_reportedFaces.insert(face).second)
        return;
    const CqvmlMesh* mesh = GetObjectMesh(o);
    // Stays 0 if the face is not one of this object's mesh.
    int position = 0;
    for (int f = 0; f < mesh->GetFaceCount(); ++f)
        if (mesh->GetFace(f) == face)
            position = f + 1;
    const int corners = face->GetVertexCount();
    std::string text = "object \"" + cvFiles::Shown(GetObjectName(o)) + "\", face " +
                       std::to_string(position) + " (" + std::to_string(corners) + " corners): ";
    text += found == 0 ? "cannot be cut into triangles; it is left out"
                       : "only " + std::to_string(found) + " of " + std::to_string(corners - 2) +
                             " triangles could be cut";
    m_warnings.push_back(text);
}

CqvCollection<CqvTriangle> CGenericTranslator::GetFaceTriangles(int o, const CqvmlFace* face) const {
    CqvCollection<CqvTriangle> triangles;
    AppendFaceTriangles(o, face, triangles);
    return triangles;
}

void CGenericTranslator::AppendTriangles(int o, const CqvCollection<CqvmlFace*>& faces,
                                         CqvCollection<CqvTriangle>& triangles) const {
    for (int i = 0; i < faces.GetCount(); ++i)
        AppendFaceTriangles(o, faces[i], triangles);
}

// Cuts the faces in earnest and counts the result, since a face may give fewer triangles than its
// corners suggest. It costs as much as AppendTriangles and can add warnings too.
int CGenericTranslator::GetTriangleCount(int o, const CqvCollection<CqvmlFace*>& faces) const {
    CqvCollection<CqvTriangle> triangles;
    AppendTriangles(o, faces, triangles);
    return triangles.GetCount();
}
