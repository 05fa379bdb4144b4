/*
 * Grows a set of faces ring by ring from a seed, and filters or trims face sets by angle and by
 * adjacency. Each growth round adds the faces at the corners of the set, then, if an angle limit
 * is given, drops those turned too far from the seed and those no longer connected to it.
 */
#include "mesh/FaceRegions.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvVertex.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

// Cosine of half the limit: the threshold a face's normal must reach.
double AngleThreshold(double degrees) {
    // Dividing by 360 instead of 180 halves the angle on the way to radians: a limit of 60 gives
    // cos 30°, about 0.866.
    return std::cos(degrees * 3.141592653589793 / 360);
}

} // namespace

bool IsSelectionBorderEdge(const CqvEdge* e) {
    if (!e)
        return false;
    CqvFace *a = nullptr, *b = nullptr;
    e->GetFaces(a, b);
    // A missing face counts as unselected, so an open edge of a selected face is a selection
    // border too.
    const bool sa = a && a->selected;
    const bool sb = b && b->selected;
    return sa != sb;
}

int GrowFaceRegion(CqvFace* seed, int rings, std::set<CqvFace*>& set, int angleLimit) {
    set.clear();
    set.insert(seed);
    if (rings <= 0)
        return 0;
    return GrowFaceRegionStep(seed, rings, set, angleLimit);
}

// Returns 0 when the rings are used up, else the rings left when a round no longer changed the
// set's size, that round included: 5 rings with growth in two rounds return 3.
int GrowFaceRegionStep(CqvFace* seed, int rings, std::set<CqvFace*>& set, int angleLimit) {
    // One ring per round; the rounds stand for the recursion of one step per ring.
    for (;;) {
        const std::size_t before = set.size();
        std::set<CqvVertex*> vertices;
        // Corners are gathered before any face is added; otherwise faces new in this round would
        // bring in their own neighbours and the ring would be more than one face deep.
        for (CqvFace* f : set)
            f->GetVerticesInto(vertices);
        for (CqvVertex* v : vertices)
            v->GetFacesInto(set);
        if (angleLimit != 0) {
            FilterFacesByAngle(seed, set, angleLimit);
            KeepConnectedFaces(seed, set);
        }
        if (set.size() == before)
            return rings;
        if (rings < 2)
            return 0;
        --rings;
    }
}

void FilterFacesByAngle(const CqvFace* reference, std::set<CqvFace*>& set, int angleLimit) {
    const double c = AngleThreshold(angleLimit);
    const CqvVect3<double> r = reference->GetNormal();
    std::set<CqvFace*> kept;
    for (CqvFace* f : set)
        if (f->GetNormal().Dot(r) >= c)
            kept.insert(f);
    set.swap(kept);
}

// Spreads from the seed in waves, with set holding the faces not yet reached. Erasing a face as it
// is found keeps it from entering a wave twice. If S touches A, A touches B and C touches none of
// them, the waves are S, A, B, and C is dropped.
void KeepConnectedFaces(CqvFace* seed, std::set<CqvFace*>& set) {
    set.erase(seed);
    std::vector<CqvFace*> wave{seed};
    std::set<CqvFace*> result;
    for (;;) {
        std::vector<CqvFace*> next;
        for (CqvFace* f : wave) {
            std::set<CqvFace*> neighbours;
            f->GetNeighbourFacesInto(neighbours);
            for (CqvFace* n : neighbours) {
                if (set.erase(n))
                    next.push_back(n);
            }
            result.insert(f);
        }
        wave.swap(next);
        if (set.empty()) {
            result.insert(wave.begin(), wave.end());
            break;
        }
        if (wave.empty())
            break;
    }
    set.swap(result);
}

bool FacesWithinAngle(const CqvFace* reference, CqvCollection<CqvFace*> faces, double angleLimit) {
    const double c = AngleThreshold(angleLimit);
    const CqvVect3<double> r = reference->GetNormal();
    // An empty collection passes. The negated test also makes a NaN product fail.
    for (int i = 0; i < faces.GetCount(); ++i)
        if (!(faces[i]->GetNormal().Dot(r) >= c))
            return false;
    return true;
}

bool TrimFaceSet(CqvFace* seed, CqvCollection<CqvFace*>& faces) {
    const CqvCollection<CqvFace*> old(faces);
    faces.Clear();
    faces.First();
    faces.Add(seed);
    std::unordered_set<const CqvFace*> inOld;
    for (int i = 0; i < old.GetCount(); ++i)
        inOld.insert(old[i]);
    for (int i = 0; i < old.GetCount(); ++i) {
        CqvFace* s = old[i];
        CqvCollection<CqvEdge*> edges;
        s->GetEdges(edges);
        const int f = edges.GetCount();
        int k = 0;
        for (int j = 0; j < f; ++j) {
            const CqvFace* other = edges[j]->GetOtherFace(s);
            if (other && inOld.count(other))
                ++k;
        }
        // k counts edges that have a face of the old set on their other side, so the order of the
        // faces does not affect the test. A quad with two such edges goes, one with three stays,
        // and a hexagon needs four.
        if ((f >= 5 && k >= f - 2) || (f == 4 && k >= 3) || (f == 3 && k >= 2))
            faces.Add(s);
    }
    return faces.GetCount() < old.GetCount();
}
