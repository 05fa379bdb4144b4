// Extrusion along a path and normal inversion of CqvTopoMeshEditor.
#include "foundation/geometry/CqvQuaternion.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Sweeps faces along a polyline, and rebuilds the mesh with its face loops running the other way.
// The sweep keeps its moving front in the mesh's selection: for each segment it turns the front's
// corners halfway into the bend, extrudes by the segment, then reads the selected faces back as
// the next front. The inversion copies vertices, texture records, edges and faces, tied together
// by maps from old element to copy, and swaps the copies in once nothing more is to be read from
// the old ones.
CqvVect3<double> Unit(const CqvVect3<double>& v) {
    const double len = std::sqrt(v.Dot(v));
    // A zero vector comes back as zero instead of dividing by zero; the sweep tests for that
    // result with IsZero.
    if (len == 0.0)
        return CqvVect3<double>(0.0);
    return v.Divide(len);
}

bool IsZero(const CqvVect3<double>& v) {
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

} // namespace

// Only differences between points count, so the faces start from where they stand, not from
// points[0]. Returns 1 without a mesh, 16 for fewer than two points or no faces, and otherwise 0
// or the code of the extrusion that stopped the sweep.
int CqvTopoMeshEditor::ExtrudeAlongPath(CqvCollection<CqvFace*>& faces,
                                        const CqvCollection<CqvVect3<double>>& points) {
    if (!mesh)
        return 1;
    if (points.GetCount() < 2 || faces.GetCount() == 0)
        return 16;
    const int inputCount = faces.GetCount();
    // The first face's flag stands for the whole input and is given to the final front at the end.
    const bool selected = faces[0]->selected;
    mesh->ClearSelection();
    CqvCollection<CqvFace*> work;
    CqvVect3<double> d(0.0);
    for (int i = 0; i < faces.GetCount(); ++i) {
        mesh->SetSelected(faces[i], true);
        work.Add(faces[i]);
        d = d + faces[i]->GetNormal();
    }
    // Until a segment has been swept, the summed face normal serves as the previous direction.
    d = Unit(d);

    CqvVect3<double> prev = points[0];
    for (int p = 1; p < points.GetCount(); ++p) {
        const CqvVect3<double> m = points[p] - prev;
        if (IsZero(m))
            continue; // nothing to sweep, and no direction to turn to
        CqvVect3<double> n(0.0);
        std::vector<CqvVertex*> corners;
        std::unordered_set<const CqvVertex*> met;
        for (int i = 0; i < work.GetCount(); ++i) {
            n = n + work[i]->GetNormal();
            CqvHalfEdge* h = work[i]->halfEdge;
            do {
                // A corner shared by several faces is taken once; otherwise it would weigh more in
                // the centre and be rotated more than once.
                if (met.insert(h->origin).second)
                    corners.push_back(h->origin);
                h = h->previous;
            } while (h && h != work[i]->halfEdge);
        }
        n = Unit(n);
        CqvVect3<double> c(0.0);
        for (const CqvVertex* v : corners)
            c = c + CqvVect3<double>(v->x, v->y, v->z);
        if (!corners.empty())
            c = c.Divide(static_cast<double>(corners.size()));
        // The sum of two unit vectors bisects them: with d (0,0,1) and m (2,0,0), b is about
        // (0.707,0,0.707), a 45 degree tilt for a 90 degree bend. Exactly opposite directions sum
        // to zero, and the front is then not turned.
        const CqvVect3<double> b = Unit(Unit(m) + d);
        const CqvVect3<double> axis = b.Cross(n);
        if (!IsZero(b) && !IsZero(axis)) {
            // Rounding can push the dot product slightly past 1, where acos would give NaN and
            // spoil every corner.
            const double cosine = std::clamp(b.Dot(n), -1.0, 1.0);
            const CqvMatrix33 r = QuaternionFromAxisAngle(axis, -std::acos(cosine)).GetRotationMatrix();
            for (CqvVertex* v : corners) {
                const CqvVect3<double> t = r.Transform(CqvVect3<double>(v->x, v->y, v->z) - c) + c;
                v->x = t.x;
                v->y = t.y;
                v->z = t.z;
            }
        }
        int code = 0;
        if (inputCount == 1) {
            code = ExtrudeFace(work[0], m);
        } else {
            code = ExtrudeFaces(work, m, 1.0);
            // Code 13 from the joint extrusion falls back to extruding face by face; 0 and 2 let
            // that loop go on, any other code ends it.
            if (code == 13) {
                code = 0;
                for (int i = 0; i < work.GetCount() && (code == 0 || code == 2); ++i)
                    code = ExtrudeFace(work[i], m);
            }
        }
        // A face perpendicular to the segment stays where it is.
        if (code != 0 && code != 2)
            return code;
        prev = points[p];
        work.Clear();
        work.First();
        mesh->GetSelectedFaces(work);
        // The previous direction as a unit vector, so that the next turn
        // bisects the two directions whatever the segment lengths.
        d = Unit(m);
    }
    for (int i = 0; i < work.GetCount(); ++i)
        mesh->SetSelected(work[i], selected);
    return 0;
}

int CqvTopoMeshEditor::InvertNormals() {
    if (!mesh)
        return 1;
    // The new elements are built aside, in the mesh's order; the old ones
    // and every record they held are then released with the mesh's lists.
    CqvEntityList<CqvVertex>& oldVertices = mesh->Vertices();
    CqvEntityList<CqvEdge>& oldEdges = mesh->Edges();
    CqvEntityList<CqvFace>& oldFaces = mesh->Faces();
    CqvEntityList<CqvUV>& oldRecords = mesh->UVRecords();

    std::unordered_map<const CqvVertex*, CqvVertex*> vertexOf;
    vertexOf.reserve(static_cast<std::size_t>(oldVertices.GetCount()));
    std::vector<CqvVertex*> vertices;
    for (int i = 0; i < oldVertices.GetCount(); ++i) {
        const CqvVertex* v = oldVertices[i];
        CqvVertex* c = new CqvVertex(v->x, v->y, v->z);
        vertices.push_back(c);
        vertexOf.emplace(v, c);
    }
    std::unordered_map<const CqvUV*, CqvUV*> recordOf;
    std::vector<CqvUV*> listed, unlisted;
    for (int i = 0; i < oldRecords.GetCount(); ++i) {
        const CqvUV* uv = oldRecords[i];
        // Copies are keyed by address, so a record listed twice is copied once.
        if (!uv || recordOf.count(uv))
            continue;
        CqvUV* c = new CqvUV;
        c->Set(uv->u, uv->v, uv->w);
        listed.push_back(c);
        recordOf.emplace(uv, c);
    }
    // Corners that shared a record share its copy. A record met only through a half-edge is copied
    // here and kept apart, to be adopted after the listed ones.
    auto copyOf = [&](const CqvUV* uv) -> CqvUV* {
        if (!uv)
            return nullptr;
        const auto it = recordOf.find(uv);
        if (it != recordOf.end())
            return it->second;
        CqvUV* c = new CqvUV;
        c->Set(uv->u, uv->v, uv->w);
        unlisted.push_back(c);
        recordOf.emplace(uv, c);
        return c;
    };

    std::unordered_map<const CqvEdge*, CqvEdge*> edgeOf;
    edgeOf.reserve(static_cast<std::size_t>(oldEdges.GetCount()));
    std::vector<CqvEdge*> edges;
    for (int i = 0; i < oldEdges.GetCount(); ++i) {
        const CqvEdge* e = oldEdges[i];
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        CqvEdge* c = new CqvEdge(vertexOf.at(a), vertexOf.at(b));
        c->sharp = e->sharp;
        edges.push_back(c);
        edgeOf.emplace(e, c);
    }

    // The vertices list their half-edges as before.
    auto counterpart = [&](const CqvHalfEdge* h) -> CqvHalfEdge* {
        const auto e = h ? edgeOf.find(h->edge) : edgeOf.end();
        const auto v = h ? vertexOf.find(h->origin) : vertexOf.end();
        return e != edgeOf.end() && v != vertexOf.end() ? e->second->GetHalfEdgeFrom(v->second) : nullptr;
    };
    for (int i = 0; i < oldVertices.GetCount(); ++i)
        CopyHalfEdgeOrder(oldVertices[i], vertices[static_cast<std::size_t>(i)], counterpart);

    std::vector<CqvFace*> faces;
    std::vector<CqvEdge*> chain;
    for (int i = 0; i < oldFaces.GetCount(); ++i) {
        const CqvFace* f = oldFaces[i];
        CqvCollection<CqvEdge*> loop;
        f->GetEdges(loop);
        chain.clear();
        for (int k = loop.GetCount() - 1; k >= 0; --k)
            chain.push_back(edgeOf.at(loop[k]));
        // A refused face is left out of the result, while its vertices and edges stay.
        if (!IsFreeEdgeChain(chain.data(), static_cast<int>(chain.size())))
            continue; // two faces on the same edges
        CqvCollection<CqvEdge*> reversed;
        for (CqvEdge* e : chain)
            reversed.Add(e);
        CqvFace* g = new CqvFace(reversed);
        CqvHalfEdge* from = f->halfEdge;
        // Reversing moves each corner to another edge. Edges e0 e1 e2 e3 become e3 e2 e1 e0; two
        // steps along next from e3 pass e0 and reach e1, whose new half-edge leaves the corner
        // that e0's old one left. From there, previous on the old loop keeps pace with next on the
        // new.
        CqvHalfEdge* to = g->halfEdge->next->next;
        do {
            for (const auto& [channel, uv] : from->uvs)
                if (CqvUV* copy = copyOf(uv))
                    to->SetUV(channel, copy);
            to->channel = static_cast<std::int32_t>(from->channel);
            from = from->previous;
            to = to->next;
        } while (from != f->halfEdge);
        g->UpdateUVCache();
        for (int k = 0; k < f->materialIds.GetCount(); ++k)
            g->AddMaterialId(f->materialIds[k]);
        faces.push_back(g);
    }
    // Has to wait until the last face is copied, as the loops above still read the old elements.
    mesh->Clear();
    for (CqvVertex* v : vertices)
        mesh->AppendVertex(v);
    for (CqvUV* uv : listed)
        mesh->AppendUVRecord(uv);
    for (CqvUV* uv : unlisted)
        mesh->AdoptUV(uv);
    for (CqvEdge* e : edges)
        mesh->AppendEdge(e);
    for (CqvFace* f : faces)
        mesh->AppendFace(f);
    return 0;
}
