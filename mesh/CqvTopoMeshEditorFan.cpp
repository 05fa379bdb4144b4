// Fans of triangles over a face, corner chamfers and appending one mesh to
// another.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Releases the half-edges around the face so that new triangles can be built on the same edges.
// The face must have a first half-edge.
void ClearLoopFace(CqvFace* f) {
    CqvHalfEdge* h = f->halfEdge;
    do {
        h->face = nullptr;
        h = h->next;
    } while (h && h != f->halfEdge);
}

// F's half-edge at each corner: it holds that corner's texture record.
std::unordered_map<const CqvVertex*, CqvHalfEdge*> CornerHalfEdges(const CqvFace* f) {
    // Take this map before new faces are built on the loop, since it follows the `next` links of
    // the old one. A corner passed twice keeps its last half-edge.
    std::unordered_map<const CqvVertex*, CqvHalfEdge*> out;
    CqvHalfEdge* h = f->halfEdge;
    do {
        out[h->origin] = h;
        h = h->next;
    } while (h && h != f->halfEdge);
    return out;
}

// A new triangle takes the material and selection of the face it was cut from.
void TakeLooks(CqvTopoMesh* mesh, CqvFace* g, const CqvFace* from) {
    g->SetMaterialIds(from->materialIds);
    mesh->SetSelected(g, from->selected);
}

} // namespace

bool CqvTopoMeshEditor::TriangulateFan(CqvFace* face, CqvCollection<CqvFace*>& faces,
                                       CqvCollection<CqvEdge*>& edges) {
    return TriangulateFanIn(face, &faces, &edges);
}

// Goes on only if OwnLists accepts the two lists, and then hands none on to the shared code.
bool CqvTopoMeshEditor::TriangulateFan(CqvFace* face, CqvEntityList<CqvFace>& faces,
                                       CqvEntityList<CqvEdge>& edges) {
    return OwnLists(&faces, &edges, nullptr) && TriangulateFanIn(face, nullptr, nullptr);
}

// Cuts a face of n sides into n - 2 triangles with n - 3 new edges from one corner. `face` stays
// in use as the last triangle, so n - 3 faces are new. It returns false, with the face as it was,
// for three sides or fewer or when no corner fits.
bool CqvTopoMeshEditor::TriangulateFanIn(CqvFace* face, CqvCollection<CqvFace*>* faceList,
                                         CqvCollection<CqvEdge*>* edgeList) {
    if (!mesh || !face || !face->halfEdge)
        return false;
    CqvCollection<CqvEdge*> loop;
    face->GetEdges(loop);
    const int n = loop.GetCount();
    if (n <= 3)
        return false;
    // The fan centre is the corner between the last and the first loop edge.
    // A diagonal that another edge already joins would make two edges on
    // one pair of vertices: fan from the next corner that has none, and
    // leave the face as it is when no corner will do.
    const auto fanFits = [&](int r) {
        const CqvVertex* centre = CommonVertex(loop[r], loop[(r + n - 1) % n]);
        if (!centre)
            return false;
        // Goes through the far ends of the planned diagonals without changing anything. For n = 5
        // and r = 0 these are the corners where loop[1] and loop[2] end, two diagonals in all.
        for (int i = 1; i <= n - 3; ++i) {
            const CqvEdge* e = loop[(r + i) % n];
            const CqvEdge* next = loop[(r + i + 1) % n];
            const CqvVertex* d = e->GetOtherVertex(CommonVertex(e, loop[(r + i - 1) % n]));
            if (d == centre || !CommonVertex(e, next) || FindEdgeBetween(centre, d))
                return false;
        }
        return true;
    };
    int shift = 0;
    while (shift < n && !fanFits(shift))
        ++shift;
    if (shift == n)
        return false;
    // Turning the list puts the chosen corner between its last and first edge, where the cutting
    // below expects the centre.
    if (shift > 0) {
        CqvCollection<CqvEdge*> turned;
        for (int i = 0; i < n; ++i)
            turned.Add(loop[(shift + i) % n]);
        loop = turned;
    }
    // Each spoke end takes the record of F's corner it starts at; the first
    // loop edge's half-edge there lies outside F.
    auto corner = CornerHalfEdges(face);
    // Comes after all checks: from here on the face has no loop until its last triangle is set.
    ClearLoopFace(face);
    CqvEdge* cur = loop[0];
    for (int i = 1; i < n; ++i) {
        CqvEdge* item = loop[i];
        // `cur` is the first loop edge and later the newest spoke. Its end away from the shared
        // corner m is therefore the fan's centre c in each pass, while d moves on along the loop.
        CqvVertex* m = CommonVertex(cur, item);
        CqvVertex* c = cur->GetOtherVertex(m);
        CqvVertex* d = item->GetOtherVertex(m);
        CqvEdge* spoke = new CqvEdge(d, c);
        spoke->GetHalfEdgeFrom(c)->CopyUVFrom(corner[c]);
        spoke->GetHalfEdgeFrom(d)->CopyUVFrom(corner[d]);
        AppendEdgeTo(edgeList, spoke);
        CqvFace* g = new CqvFace(cur, item, spoke);
        TakeLooks(mesh, g, face);
        AppendFaceTo(faceList, g);
        g->UpdateUVCache();
        cur = spoke;
        // Two loop edges are left, and with the newest spoke they close the last triangle. For n =
        // 5 that is at i = 2, with loop[3] and loop[4], after two new triangles.
        if (n - 1 - i == 2) {
            face->SetTriangle(spoke, loop[n - 2], loop[n - 1]);
            break;
        }
    }
    face->UpdateUVCache();
    return true;
}

bool CqvTopoMeshEditor::FanToVertex(CqvFace* face, CqvVertex* p, CqvCollection<CqvFace*>& faces,
                                    CqvCollection<CqvEdge*>& edges) {
    return FanToVertexIn(face, p, &faces, &edges);
}

bool CqvTopoMeshEditor::FanToVertex(CqvFace* face, CqvVertex* p, CqvEntityList<CqvFace>& faces,
                                    CqvEntityList<CqvEdge>& edges) {
    return OwnLists(&faces, &edges, nullptr) && FanToVertexIn(face, p, nullptr, nullptr);
}

// Joins p to each corner, which gives one triangle per side: n new edges, n - 1 new faces, and
// `face` itself as the last triangle. It returns false if p already is a corner of the face.
bool CqvTopoMeshEditor::FanToVertexIn(CqvFace* face, CqvVertex* p, CqvCollection<CqvFace*>* faceList,
                                      CqvCollection<CqvEdge*>* edgeList) {
    if (!mesh || !face || !face->halfEdge || !p)
        return false;
    CqvCollection<CqvEdge*> loop;
    face->GetEdges(loop);
    const int n = loop.GetCount();
    for (int i = 0; i < n; ++i)
        if (loop[i]->halfEdge->origin == p || loop[i]->halfEdge->twin->origin == p)
            return false;
    // p may be a vertex the mesh doesn't list yet. It is added only after the checks, so a refused
    // call leaves the list alone.
    if (!mesh->IsListed(p))
        mesh->AppendVertex(p);
    auto corner = CornerHalfEdges(face);
    ClearLoopFace(face);
    CqvEdge* first = nullptr;
    CqvEdge* current = nullptr;
    for (int i = 0; i < n; ++i) {
        CqvEdge* e = loop[i];
        // The last side lies between the newest spoke and the very first one, so no further edge
        // is made. That is why `first` is kept.
        if (i == n - 1) {
            face->SetTriangle(current, e, first);
            break;
        }
        CqvVertex* r = CommonVertex(e, loop[i + 1]);
        CqvVertex* s = e->GetOtherVertex(r);
        if (i == 0) {
            // Starts at the corner between the last and the first side. Only the corner end of a
            // spoke gets a texture record here, as the face has none for p.
            first = new CqvEdge(p, s);
            first->GetHalfEdgeFrom(s)->CopyUVFrom(corner[s]);
            AppendEdgeTo(edgeList, first);
            current = first;
        }
        CqvEdge* spoke = new CqvEdge(r, p);
        spoke->GetHalfEdgeFrom(r)->CopyUVFrom(corner[r]);
        AppendEdgeTo(edgeList, spoke);
        CqvFace* g = new CqvFace(current, e, spoke);
        TakeLooks(mesh, g, face);
        AppendFaceTo(faceList, g);
        g->UpdateUVCache();
        current = spoke;
    }
    face->UpdateUVCache();
    return true;
}

// Cuts each edge at the fraction t from a listed corner, joins neighbouring cuts around the corner
// and merges the faces inside that ring into one. Returns 0 when done, 1 without a mesh, 16 for
// unusable input, or the code of the step that failed.
int CqvTopoMeshEditor::ChamferVertices(const CqvCollection<CqvVertex*>& listed, double t) {
    if (!mesh)
        return 1;
    // Written as a negated range so that NaN is refused too.
    if (!(t > 0.0 && t < 1.0))
        return 16;
    for (int i = 0; i < listed.GetCount(); ++i)
        if (!listed[i] || !listed[i]->halfEdge)
            return 16;
    // A vertex listed again would be cut a second time after its first
    // chamfer has removed it: repeats are ignored.
    CqvCollection<CqvVertex*> vertices;
    {
        std::unordered_set<const CqvVertex*> seen;
        for (int i = 0; i < listed.GetCount(); ++i)
            if (seen.insert(listed[i]).second)
                vertices.Add(listed[i]);
    }
    for (int i = 0; i < vertices.GetCount(); ++i)
        vertices[i]->stamp = Tag();
    std::vector<CqvEdge*> work;
    for (int i = 0; i < vertices.GetCount(); ++i) {
        CqvCollection<CqvEdge*> around;
        vertices[i]->GetEdgesAround(around);
        // An edge between two listed corners is met from both ends; the tag lets it into the work
        // list once.
        for (int j = 0; j < around.GetCount(); ++j)
            if (!IsTagged(around[j]->stamp)) {
                around[j]->stamp = Tag();
                work.push_back(around[j]);
            }
    }
    // Both cuts of an edge between two chamfered corners must stay apart.
    bool refused = false;
    // At t = 0.5 both cuts would fall on the same point, and above it they would pass each other.
    // This is settled before the first split, so a refusal only has tags to clear.
    for (CqvEdge* e : work) {
        if (t >= 0.5 && IsTagged(e->halfEdge->origin->stamp) && IsTagged(e->halfEdge->twin->origin->stamp))
            refused = true;
    }
    if (refused) {
        for (CqvEdge* e : work)
            e->stamp = Untag();
        ClearVertexTags(vertices);
        return 16;
    }
    int code = 0;
    for (CqvEdge* e : work) {
        // After a failure the loop runs on just to clear the remaining edge tags.
        e->stamp = Untag();
        if (code != 0)
            continue;
        CqvVertex* a = e->halfEdge->origin;
        CqvVertex* b = e->halfEdge->twin->origin;
        const bool inA = IsTagged(a->stamp), inB = IsTagged(b->stamp);
        // SplitEdge takes the weight of the edge's origin a. Passing t puts the cut at the
        // fraction t from b, and 1 - t puts it at t from a.
        if (inB && !inA) {
            code = SplitEdge(e, static_cast<float>(t));
        } else if (inA && !inB) {
            code = SplitEdge(e, static_cast<float>(1.0 - t));
        } else {
            code = SplitEdge(e, static_cast<float>(t));
            if (code != 0)
                continue;
            CqvEntityList<CqvEdge>& all = mesh->Edges();
            CqvEdge* piece = all[all.GetCount() - 1];
            // The first cut lies at t from b, and either half may be the new edge, so the half
            // that still ends at a is looked up.
            CqvEdge* keepsA =
                (piece->halfEdge->origin == a || piece->halfEdge->twin->origin == a) ? piece : e;
            // The half at a has the length 1 - t, so the fraction is scaled to it. For t = 0.25, f
            // is 1/3, and a third of 0.75 is again 0.25 of the whole edge.
            const double f = t / (1.0 - t);
            code = SplitEdge(keepsA, static_cast<float>(keepsA->halfEdge->origin == a ? 1.0 - f : f));
        }
    }
    ClearVertexTags(vertices);
    if (code != 0)
        return code;

    std::vector<std::pair<CqvEdge*, CqvEdge*>> gaps;
    for (int i = 0; i < vertices.GetCount(); ++i) {
        CqvVertex* v = vertices[i];
        CqvCollection<CqvEdge*> around;
        v->GetEdgesAround(around);
        const int k = around.GetCount();
        if (k < 2)
            continue;
        // c0, c(k-1), ..., c1 and back to c0.
        std::vector<int> order;
        order.push_back(0);
        for (int j = k - 1; j >= 1; --j)
            order.push_back(j);
        order.push_back(0);
        for (std::size_t j = 0; j + 1 < order.size(); ++j) {
            CqvEdge* e1 = around[order[j]];
            CqvEdge* e2 = around[order[j + 1]];
            // With two edges the order is 0, 1, 0, and the second pair would be the first one
            // again.
            if (k == 2 && j == 1)
                break;
            // After the splits the other end of each edge at v is its cut point, so this joins
            // neighbouring cuts. Pairs answered with 12 wait until all corners are merged; 7
            // counts as done.
            const int r = ConnectVertices(e1->GetOtherVertex(v), e2->GetOtherVertex(v));
            if (r == 12)
                gaps.emplace_back(e1, e2);
            else if (r != 0 && r != 7)
                return r;
        }
        CqvCollection<CqvFace*> fan;
        v->GetFacesAround(fan);
        if (fan.GetCount() > 1) {
            const int r = MergeFaces(fan);
            if (r != 0)
                return r;
        }
    }
    // Merging the fan of a border corner dissolves the corner once it keeps
    // only its two border pieces, which frees one of them: join only pairs
    // that are still listed.
    std::unordered_set<const CqvEdge*> live;
    CqvEntityList<CqvEdge>& all = mesh->Edges();
    for (int i = 0; i < all.GetCount(); ++i)
        live.insert(all[i]);
    for (const auto& gap : gaps) {
        // The two lookups come first because CommonVertex reads the edges, which must still exist
        // for that.
        if (!live.count(gap.first) || !live.count(gap.second) || !CommonVertex(gap.first, gap.second))
            continue;
        const int r = MergeEdgePair(gap.first, gap.second);
        if (r != 0)
            return r;
    }
    return 0;
}

// Copies vertices, texture records, edges and faces in that order, as each step needs the maps
// filled by the ones before. If a face can't be built the result is 16, and what has been added so
// far stays.
int CqvTopoMeshEditor::AppendMesh(CqvTopoMesh* source) {
    if (!mesh || !source)
        return 1;
    // Counts first, so that appending a mesh to itself copies it once.
    const int nv = source->GetVertexCount();
    const int ne = source->GetEdgeCount();
    const int nf = source->GetFaceCount();
    std::unordered_map<const CqvVertex*, CqvVertex*> vertexOf;
    for (int i = 0; i < nv; ++i) {
        CqvVertex* v = source->Vertices()[i];
        vertexOf[v] = AddVertex(v->x, v->y, v->z);
    }
    // Brings the source's list of texture records up to date, since only listed records are copied
    // and can be found for the edges below.
    source->RebuildUVList();
    std::unordered_map<const CqvUV*, CqvUV*> uvOf;
    const int nuv = source->UVRecords().GetCount();
    for (int i = 0; i < nuv; ++i) {
        CqvUV* uv = source->UVRecords()[i];
        if (!uv)
            continue;
        // The target gets records of its own, so changing one mesh's texture records doesn't reach
        // the other.
        CqvUV* copy = new CqvUV(*uv);
        mesh->AppendUVRecord(copy);
        uvOf[uv] = copy;
    }
    std::unordered_map<const CqvEdge*, CqvEdge*> edgeOf;
    for (int i = 0; i < ne; ++i) {
        CqvEdge* e = source->Edges()[i];
        CqvHalfEdge* h = e->halfEdge;
        CqvEdge* copy = new CqvEdge(vertexOf[h->origin], vertexOf[h->twin->origin]);
        mesh->AppendEdge(copy);
        copy->sharp = e->sharp;
        // Each side is matched by its origin vertex, so a record lands on the right side of the
        // copy whichever half-edge that edge stores first. The source's current record goes to
        // index 0.
        for (CqvHalfEdge* from : {h, h->twin.Get()}) {
            CqvUV* uv = from->GetCurrentUV();
            auto it = uv ? uvOf.find(uv) : uvOf.end();
            if (it != uvOf.end())
                copy->GetHalfEdgeFrom(vertexOf[from->origin])->SetUV(0, it->second);
        }
        edgeOf[e] = copy;
    }
    for (int i = 0; i < nf; ++i) {
        CqvFace* f = source->Faces()[i];
        CqvCollection<CqvEdge*> loop;
        f->GetEdges(loop);
        CqvCollection<CqvEdge*> chain;
        // Keeps the order of the source's loop, which AddFaceOnEdges gets as one closed chain.
        for (int j = 0; j < loop.GetCount(); ++j)
            chain.Add(edgeOf[loop[j]]);
        CqvFace* g = AddFaceOnEdges(chain);
        if (!g)
            return 16;
        g->UpdateUVCache();
        g->SetMaterialIds(f->materialIds);
    }
    return 0;
}
