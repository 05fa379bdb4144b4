/*
 * Checks the links of a half-edge mesh, prints a mesh as text for exact comparison, and builds the
 * grid and cube fixtures. The checker works in stages: the element lists come first, because the
 * later stages look pointers up in the sets gathered there. The edge stage then counts half-edges,
 * in total and per face, and the face stage uses both counts to bound its walk and to find strays.
 * The signature expects a mesh whose edges have both half-edges, so it belongs after a passed
 * check. The fixtures feed Chain's result to the building interface.
 */
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace {

// Seventeen significant digits are enough to tell any two different doubles apart, so positions
// print alike only if they are equal: 0.1 gives 0.10000000000000001. The longest such text has 24
// characters, well within the buffer.
std::string Real(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

} // namespace

::testing::AssertionResult CheckMeshInvariants(CqvTopoMesh& mesh, const MeshCheckOptions& options) {
    std::ostringstream err;
    int problems = 0;
    // Every problem is counted but only the first ten are written, so one badly broken mesh does
    // not flood the test log.
    auto fail = [&](const std::string& what) {
        if (++problems <= 10)
            err << what << "\n";
    };

    CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
    CqvEntityList<CqvEdge>& edges = mesh.Edges();
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    std::unordered_set<const CqvVertex*> vertexSet;
    std::unordered_set<const CqvEdge*> edgeSet;
    std::unordered_set<const CqvFace*> faceSet;
    for (int i = 0; i < vertices.GetCount(); ++i) {
        // The null test comes first, so null never enters the set. An element listed at 3 and
        // again at 7 is reported once, at 7, without a second message about its index.
        if (!vertices[i] || !vertexSet.insert(vertices[i]).second)
            fail("vertex " + std::to_string(i) + " null or listed twice");
        else if (mesh.IndexOfVertex(vertices[i]) != i)
            fail("vertex " + std::to_string(i) + " index look-up disagrees");
    }
    for (int i = 0; i < edges.GetCount(); ++i) {
        if (!edges[i] || !edgeSet.insert(edges[i]).second)
            fail("edge " + std::to_string(i) + " null or listed twice");
        else if (mesh.IndexOfEdge(edges[i]) != i)
            fail("edge " + std::to_string(i) + " index look-up disagrees");
    }
    for (int i = 0; i < faces.GetCount(); ++i) {
        if (!faces[i] || !faceSet.insert(faces[i]).second)
            fail("face " + std::to_string(i) + " null or listed twice");
        else if (mesh.IndexOfFace(faces[i]) != i)
            fail("face " + std::to_string(i) + " index look-up disagrees");
    }
    // Later stages dereference the listed elements without testing them for null, so a bad list
    // has to end the check here.
    if (problems)
        return ::testing::AssertionFailure() << err.str();

    // How many half-edges name each face, gathered from the edges and independent of any loop
    // links. The face stage compares it with the length of the loop it walks.
    std::unordered_map<const CqvFace*, int> loopSize;
    int halfEdgeCount = 0;
    for (int i = 0; i < edges.GetCount(); ++i) {
        const CqvEdge* e = edges[i];
        const std::string name = "edge " + std::to_string(i);
        const CqvHalfEdge* h = e->halfEdge;
        if (!h || !h->twin) {
            fail(name + " lacks a half-edge");
            continue;
        }
        const CqvHalfEdge* t = h->twin;
        if (t->twin != h || h->edge != e || t->edge != e)
            fail(name + ": twins or edge links broken");
        if (!vertexSet.count(h->origin) || !vertexSet.count(t->origin))
            fail(name + ": an end vertex is not listed");
        if (h->origin == t->origin)
            fail(name + ": both ends are one vertex");
        if (!h->face && !t->face && !options.allowFacelessEdges)
            fail(name + " borders no face");
        // Both halves must pass the same tests, the edge's own one and its twin, whichever of them
        // has a face.
        for (const CqvHalfEdge* x : {h, t}) {
            ++halfEdgeCount;
            int listed = 0;
            // An origin that is not listed may not be a valid vertex, so its list is read only
            // after the look-up. Otherwise the count stays 0 and is reported.
            if (vertexSet.count(x->origin))
                for (int k = 0; k < x->origin->halfEdges.GetCount(); ++k)
                    listed += x->origin->halfEdges[k] == x;
            if (listed != 1)
                fail(name + ": a half-edge is listed " + std::to_string(listed) + " times at its origin");
            // The outer side of a border carries no loop of its own: without a face, both links
            // must be null.
            if (!x->face) {
                if (x->previous || x->next)
                    fail(name + ": a faceless half-edge has loop links");
            } else {
                if (!faceSet.count(x->face))
                    fail(name + ": a half-edge's face is not listed");
                else
                    ++loopSize[x->face];
                if (!x->previous || !x->next || x->previous->next != x || x->next->previous != x)
                    fail(name + ": next/previous cycle broken");
                else {
                    if (x->previous->face != x->face || x->next->face != x->face)
                        fail(name + ": loop holds another face");
                    // A half-edge starts at its origin and ends at its twin's origin. In a loop 0,
                    // 1, 2, 3, the half-edge from 1 to 2 follows the one from 0 to 1, whose twin
                    // starts at 1.
                    if (x->previous->twin->origin != x->origin)
                        fail(name + ": loop does not join at the corners");
                    if (x->next->origin != x->twin->origin)
                        fail(name + ": next does not start at the end");
                }
            }
            // A channel may hold a null record; only real ones must belong to the mesh.
            for (const auto& [channel, uv] : x->uvs)
                if (uv && !mesh.OwnsUV(uv))
                    fail(name + ": a texture record is not owned by the mesh");
        }
    }
    // One edge at most joins two vertices.
    std::unordered_map<const CqvVertex*, std::unordered_map<const CqvVertex*, int>> joined;
    for (int i = 0; i < edges.GetCount(); ++i) {
        const CqvHalfEdge* h = edges[i]->halfEdge;
        if (!h || !h->twin)
            continue;
        const CqvVertex* a = h->origin;
        const CqvVertex* b = h->twin->origin;
        // Ordering the two ends gives an edge from a to b and one from b to a the same key.
        // std::less orders unrelated pointers consistently, which the plain operator does not
        // promise.
        if (std::less<const CqvVertex*>()(b, a))
            std::swap(a, b);
        // When the pair is already present, emplace keeps the old entry, so the message can name
        // the first edge as well as this one.
        const auto [at, inserted] = joined[a].emplace(b, i);
        if (!inserted)
            fail("edges " + std::to_string(at->second) + " and " + std::to_string(i) + " join vertices " +
                 std::to_string(mesh.IndexOfVertex(a)) + " and " + std::to_string(mesh.IndexOfVertex(b)));
    }
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        const std::string name = "vertex " + std::to_string(i);
        // A lone vertex is consistent when its halfEdge is null and its list is empty. In every
        // other case halfEdge has to turn up in the list below.
        bool found = v->halfEdge == nullptr && v->halfEdges.GetCount() == 0;
        for (int k = 0; k < v->halfEdges.GetCount(); ++k) {
            const CqvHalfEdge* x = v->halfEdges[k];
            if (x->origin != v || !edgeSet.count(x->edge))
                fail(name + ": an outgoing half-edge is foreign");
            found = found || x == v->halfEdge;
        }
        if (!found)
            fail(name + ": halfEdge is not among its half-edges");
        if (!options.allowLoneVertices && v->halfEdges.GetCount() == 0)
            fail(name + " has no edge");
    }
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvFace* f = faces[i];
        const std::string name = "face " + std::to_string(i);
        if (!f->halfEdge) {
            fail(name + " has no loop");
            continue;
        }
        int n = 0;
        const CqvHalfEdge* h = f->halfEdge;
        const CqvHalfEdge* before = nullptr;
        std::unordered_set<const CqvVertex*> corners;
        // The walk goes backwards through previous, starting at the face's own half-edge, and
        // stops at a null link, on return to the start or at a break.
        do {
            if (h->face != f) {
                fail(name + ": loop leaves the face");
                break;
            }
            if (!corners.insert(h->origin).second)
                fail(name + ": the loop visits vertex " + std::to_string(mesh.IndexOfVertex(h->origin)) +
                     " twice");
            // Half-edge i lies on the edge joining corner i and corner i - 1.
            if (before && h->twin->origin != before->origin)
                fail(name + ": loop order broken");
            before = h;
            h = h->previous;
            // Broken links can lead into a cycle that never meets the start again. No loop can
            // hold more half-edges than the edge stage counted, so passing that number ends the
            // walk.
            if (++n > halfEdgeCount) {
                fail(name + ": loop does not close");
                break;
            }
        } while (h && h != f->halfEdge);
        if (n < 3)
            fail(name + " has fewer than three corners");
        // Two separate loops of four that both name this face give a count of 8 against a walk of
        // 4. A walk cut short by a break can also end up here, as a consequence of the earlier
        // problem.
        if (loopSize[f] != n)
            fail(name + ": more half-edges name it than its loop holds");
    }
    if (problems)
        return ::testing::AssertionFailure() << problems << " problem(s):\n" << err.str();
    return ::testing::AssertionSuccess();
}

// Elements are written by list index, not by address, so separately built meshes can be compared.
// An edge's ends follow its own half-edge: the same edge held from the other side prints 1 0
// instead of 0 1 and changes the signature.
std::string MeshSignature(CqvTopoMesh& mesh) {
    std::ostringstream out;
    CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
    CqvEntityList<CqvEdge>& edges = mesh.Edges();
    CqvEntityList<CqvFace>& faces = mesh.Faces();
    std::unordered_map<const CqvVertex*, int> vi;
    for (int i = 0; i < vertices.GetCount(); ++i)
        vi[vertices[i]] = i;
    out << "V " << vertices.GetCount() << " E " << edges.GetCount() << " F " << faces.GetCount() << "\n";
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        out << "v" << i << " " << Real(v->x) << " " << Real(v->y) << " " << Real(v->z)
            << (v->selected ? " s" : "") << "\n";
    }
    for (int i = 0; i < edges.GetCount(); ++i) {
        const CqvEdge* e = edges[i];
        out << "e" << i << " " << vi[e->halfEdge->origin] << " " << vi[e->halfEdge->twin->origin]
            << (e->sharp ? " sharp" : "") << (e->selected ? " s" : "") << "\n";
    }
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvFace* f = faces[i];
        out << "f" << i;
        CqvCollection<CqvVertex*> corners;
        f->GetVertices(corners);
        for (int k = 0; k < corners.GetCount(); ++k)
            out << " " << vi[corners[k]];
        if (f->selected)
            out << " s";
        // Ids are written in list order, so the same ids in another order give another signature.
        if (f->materialIds.GetCount() > 0) {
            out << " m";
            for (int k = 0; k < f->materialIds.GetCount(); ++k)
                out << " " << f->materialIds[k];
        }
        out << "\n";
    }
    return out.str();
}

// The cube gives 8 - 12 + 6 = 2, as a closed surface without handles does; a 5 by 2 grid gives 18
// - 27 + 10 = 1.
int EulerCharacteristic(CqvTopoMesh& mesh) {
    return mesh.GetVertexCount() - mesh.GetEdgeCount() + mesh.GetFaceCount();
}

CqvCollection<CqvVertex*> Chain(std::initializer_list<CqvVertex*> vertices) {
    CqvCollection<CqvVertex*> chain;
    for (CqvVertex* v : vertices)
        chain.Add(v);
    return chain;
}

// Vertices are added row by row, x running fastest, which is what the index formula in the lambda
// relies on: with nx = 5, vertex (2, 1) is 1 * 6 + 2 = 8. Quads follow in the same row order.
void BuildGrid(CqvTopoMesh& mesh, int nx, int ny) {
    CqvTopoMeshAPI api(&mesh);
    std::vector<CqvVertex*> v;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            v.push_back(api.AddVertex(i, j, 0));
    auto at = [&](int i, int j) { return v[static_cast<std::size_t>(j * (nx + 1) + i)]; };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            api.AddFace(Chain({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)}));
}

// The bits of a vertex's index are its coordinates, lowest bit x, then y, then z: vertex 5 is
// binary 101, at (1, 0, 1). The quads come in pairs, for z, y and x at 0 and 1, and tests may
// depend on this order.
void BuildCube(CqvTopoMesh& mesh) {
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = api.AddVertex(i & 1, (i >> 1) & 1, (i >> 2) & 1);
    // Counter-clockwise seen from outside.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
        api.AddFace(Chain({v[q[0]], v[q[1]], v[q[2]], v[q[3]]}));
}
