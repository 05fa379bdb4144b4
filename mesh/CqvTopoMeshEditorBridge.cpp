// Bridging two faces, or two loops of vertices, by a tube of side faces.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Joins two closed vertex loops with a band of side faces, first taking out the faces that fill
// the loops. The face entry points only collect corners; BridgeVertexLoops does the work in a
// fixed order: check, remove the faces, line up B with A, build. Equal loops get one quad per edge
// pair, unequal ones a walk along the longer loop that mixes quads and triangles. Both paths share
// the lists of created edges and side faces, from which a failed build is undone.
CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

double Distance(const CqvVect3<double>& a, const CqvVect3<double>& b) {
    const CqvVect3<double> d = a - b;
    return std::sqrt(d.Dot(d));
}

// A zero-length normal comes back unscaled, so its dot product with the other normal is 0 and the
// facing test refuses the pair with code 3.
CqvVect3<double> UnitNormal(const CqvFace* f) {
    const CqvVect3<double> n = f->GetNormal();
    const double len = std::sqrt(n.Dot(n));
    return len > 0.0 ? n * (1.0 / len) : n;
}

// Mean of the corners, not an area centroid, so closely spaced vertices pull it towards them. The
// loop must not be empty; the caller has already required three corners.
CqvVect3<double> Centre(const std::vector<CqvVertex*>& loop) {
    CqvVect3<double> c(0.0);
    for (const CqvVertex* v : loop)
        c = c + Position(v);
    return c * (1.0 / static_cast<double>(loop.size()));
}

} // namespace

// The faces serve only to supply their corners here; BridgeVertexLoops looks up the faces on the
// loops again and removes those.
int CqvTopoMeshEditor::BridgeFacePair(CqvFace* first, CqvFace* second) {
    if (!mesh)
        return 1;
    if (!first || !second || !first->halfEdge || !second->halfEdge)
        return 16;
    CqvCollection<CqvVertex*> a, b;
    first->GetVertices(a);
    second->GetVertices(b);
    return BridgeVertexLoops(a, b);
}

int CqvTopoMeshEditor::BridgeFaces(CqvFace* first, CqvFace* second) {
    return BridgeFacePair(first, second);
}

// Returns 0 on success, 1 without a mesh, 16 for an invalid loop or a refused side face, 7 for
// loops or faces that touch, and 3 for faces not turned against each other.
int CqvTopoMeshEditor::BridgeVertexLoops(const CqvCollection<CqvVertex*>& loopA,
                                         const CqvCollection<CqvVertex*>& loopB) {
    if (!mesh)
        return 1;
    std::vector<CqvVertex*> a, b;
    for (int i = 0; i < loopA.GetCount(); ++i)
        a.push_back(loopA[i]);
    for (int i = 0; i < loopB.GetCount(); ++i)
        b.push_back(loopB[i]);
    // Each loop must be a closed chain of edges of this mesh, and the two
    // loops apart: a shared corner would give a side face with a loop edge.
    for (const std::vector<CqvVertex*>* loop : {&a, &b}) {
        const std::size_t n = loop->size();
        if (n < 3)
            return 16;
        for (std::size_t i = 0; i < n; ++i) {
            CqvVertex* v = (*loop)[i];
            if (!v || !mesh->IsListed(v) || !FindEdgeBetween(v, (*loop)[(i + 1) % n]))
                return 16;
        }
    }
    for (CqvVertex* v : a)
        if (std::find(b.begin(), b.end(), v) != b.end())
            return 7;

    const CqvVect3<double> cA = Centre(a);
    const CqvVect3<double> cB = Centre(b);
    CqvFace* faceA = FindLoopFace(loopA, false);
    CqvFace* faceB = FindLoopFace(loopB, false);
    if (faceA && faceB) {
        if (FacesShareEdge(faceA, faceB))
            return 7;
        // The normals must be more than 90 degrees apart; perpendicular faces give 0 and are
        // refused. Opposed faces wind in opposite directions, which is why B is read backwards
        // below. Loops without two faces skip this test, so their given order decides.
        if (UnitNormal(faceA).Dot(UnitNormal(faceB)) >= 0.0)
            return 3;
    }
    // What the removed faces were, so that a refused side face can put
    // them back.
    struct Removed {
        CqvCollection<CqvEdge*> chain;
        CqvCollection<int> materials;
        bool selected = false;
        // Position at the moment of removal: the second face's index is taken with the first
        // already gone, so restoring has to run in reverse.
        int index = 0;
    };
    std::vector<Removed> removed;
    // The checks above return with the mesh untouched; from here a failure has to go through
    // refuse. A loop without a face is simply skipped.
    for (CqvFace* f : {faceA, faceB}) {
        if (!f || !mesh->IsListed(f) || (f == faceB && faceB == faceA))
            continue;
        Removed r;
        f->GetEdges(r.chain);
        r.materials = f->materialIds;
        r.selected = f->selected;
        r.index = mesh->IndexOfFace(f);
        removed.push_back(r);
        mesh->SetSelected(f, false);
        mesh->RemoveFace(f);
    }

    // B read backwards from the vertex that lies where A's first lies.
    const CqvVect3<double> aim = cB + (Position(a[0]) - cA);
    std::size_t start = 0;
    double best = 0.0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double d = Distance(Position(b[i]), aim);
        if (i == 0 || d < best) {
            best = d;
            start = i;
        }
    }
    std::vector<CqvVertex*> bb;
    for (std::size_t k = 0; k < b.size(); ++k)
        bb.push_back(b[(start + b.size() - k) % b.size()]);

    std::vector<CqvEdge*> created;
    std::vector<CqvFace*> sides;
    // Neighbouring side faces ask for the same rung; the second request finds the edge the first
    // one made. Only new edges enter created, so undoing spares those that existed before.
    auto edge = [this, &created](CqvVertex* from, CqvVertex* to) {
        if (CqvEdge* e = FindEdgeBetween(from, to))
            return e;
        CqvEdge* e = new CqvEdge(from, to);
        mesh->AppendEdge(e);
        created.push_back(e);
        return e;
    };
    // A side face the mesh refuses (an existing edge between the loops that
    // is no longer free) undoes the bridge: the side faces and new edges go
    // and the removed faces come back in their places.
    auto refuse = [this, &created, &sides, &removed]() {
        // Side faces go before the edges they stand on.
        for (CqvFace* f : sides)
            mesh->RemoveFace(f);
        for (CqvEdge* e : created) {
            e->stamp = Tag();
            mesh->DeleteEdge(e);
        }
        for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
            CqvFace* f = AddFaceOnEdges(it->chain);
            if (!f)
                continue;
            mesh->MoveFaceTo(f, it->index);
            f->SetMaterialIds(it->materials);
            mesh->SetSelected(f, it->selected);
            f->UpdateUVCache();
        }
        return 16;
    };
    auto face = [this, &sides](std::initializer_list<CqvEdge*> edges) {
        CqvCollection<CqvEdge*> chain;
        for (CqvEdge* e : edges)
            chain.Add(e);
        CqvFace* f = AddFaceOnEdges(chain);
        if (f)
            sides.push_back(f);
        return f != nullptr;
    };

    // Only the first pair is matched by distance; the rest pair up by index. The loop makes n - 1
    // quads and the block after it closes the tube from the last pair to the first.
    if (a.size() == bb.size()) {
        const std::size_t n = a.size();
        for (std::size_t i = 1; i < n; ++i) {
            CqvEdge* side = FindEdgeBetween(a[i - 1], a[i]);
            CqvEdge* rung = edge(a[i], bb[i]);
            CqvEdge* other = FindEdgeBetween(bb[i], bb[i - 1]);
            CqvEdge* back = edge(bb[i - 1], a[i - 1]);
            if (!face({side, rung, other, back}))
                return refuse();
        }
        CqvEdge* side = FindEdgeBetween(a[n - 1], a[0]);
        CqvEdge* rung = edge(a[0], bb[0]);
        CqvEdge* other = FindEdgeBetween(bb[0], bb[n - 1]);
        CqvEdge* back = edge(bb[n - 1], a[n - 1]);
        if (!face({side, rung, other, back}))
            return refuse();
        return 0;
    }

    const bool aLonger = a.size() > bb.size();
    // The longer loop x runs in its own order and the shorter y against its own, whichever of the
    // two is longer. When B is longer, both lists are reversed, so the aligned pair a[0] and bb[0]
    // sits at their ends.
    std::vector<CqvVertex*> x = aLonger ? a : std::vector<CqvVertex*>(bb.rbegin(), bb.rend());
    std::vector<CqvVertex*> y = aLonger ? bb : std::vector<CqvVertex*>(a.rbegin(), a.rend());
    const CqvVect3<double> cX = aLonger ? cA : cB;
    const CqvVect3<double> cY = aLonger ? cB : cA;

    for (CqvVertex* v : x)
        v->stamp = Untag();
    // x[0] is reserved for y[0]. Each further y vertex then tags its nearest x vertex still
    // untagged, so as many x vertices are tagged as y has. A tag only says that y advances here;
    // the walk takes y in order, not by nearest match.
    x[0]->stamp = Tag();
    for (std::size_t j = 1; j < y.size(); ++j) {
        const CqvVect3<double> target = cX + (Position(y[j]) - cY);
        CqvVertex* match = nullptr;
        double nearest = 0.0;
        for (CqvVertex* v : x) {
            if (IsTagged(v->stamp))
                continue;
            const double d = Distance(Position(v), target);
            if (!match || d < nearest) {
                nearest = d;
                match = v;
            }
        }
        if (match)
            match->stamp = Tag();
    }
    auto untagAll = [this, &x, &y]() {
        for (CqvVertex* v : x)
            v->stamp = Untag();
        for (CqvVertex* v : y)
            v->stamp = Untag();
    };

    CqvVertex* prevX = x[0];
    CqvVertex* prevY = y[0];
    // Next y vertex not yet taken by a tagged x vertex. prevY may already stand on it, because the
    // untagged branch can move there without advancing j.
    std::size_t j = 1;
    for (std::size_t i = 1; i < x.size(); ++i) {
        CqvVertex* xi = x[i];
        bool made = false;
        if (IsTagged(xi->stamp) && j < y.size()) {
            xi->stamp = Untag();
            CqvVertex* curY = y[j];
            CqvEdge* low = edge(prevX, prevY);
            CqvEdge* side = FindEdgeBetween(xi, prevX);
            CqvEdge* rung = edge(curY, xi);
            // When an untagged vertex has already moved to y[j], prevY equals curY and a triangle
            // closes the gap. Otherwise y advances by one edge and the face is a quad.
            made = prevY != curY ? face({low, side, rung, FindEdgeBetween(prevY, curY)})
                                 : face({low, side, rung});
            prevY = curY;
            ++j;
        } else {
            xi->stamp = Untag();
            const CqvVect3<double> p = cY + (Position(xi) - cX);
            CqvVertex* partner = prevY;
            // An untagged x vertex stays with prevY unless the next y vertex is strictly nearer.
            // If it moves on, j stays, so the next tagged vertex meets the same y vertex.
            if (j < y.size() && Distance(p, Position(y[j])) < Distance(p, Position(prevY)))
                partner = y[j];
            CqvEdge* side = FindEdgeBetween(prevX, xi);
            CqvEdge* rung = edge(partner, xi);
            if (partner == prevY) {
                made = face({side, rung, edge(prevX, prevY)});
            } else {
                CqvEdge* along = edge(prevY, partner);
                made = face({side, rung, along, edge(prevX, prevY)});
            }
            prevY = partner;
        }
        prevX = xi;
        if (!made) {
            // A failure midway leaves tags on the x vertices not yet reached, so they are cleared
            // before the undo.
            untagAll();
            return refuse();
        }
    }
    // Closes the tube from the last pair back to x[0] and y[0]. For loops of 6 and 4 distinct
    // vertices the whole band has 6 faces: 4 quads and 2 triangles.
    CqvEdge* low = edge(prevX, prevY);
    CqvEdge* side = FindEdgeBetween(x[0], prevX);
    CqvEdge* rung = edge(y[0], x[0]);
    const bool made =
        prevY != y[0] ? face({low, side, rung, FindEdgeBetween(prevY, y[0])}) : face({low, side, rung});
    untagAll();
    return made ? 0 : refuse();
}
