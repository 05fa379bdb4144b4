/*
 * Puts back texture coordinates by relinking corners to records instead of only writing values.
 * The constructor and TakeMapped each fill a Side through Take; Do, Undo and Redo then pass Write
 * the side to reach and the side the mesh is in. Construction must precede the mapping, and
 * TakeMapped must follow it before Do. Both sides are indexed in m_corners order, so the same
 * index means the same corner in each.
 */
#include "texture/CtxFaceMappingAction.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CtxUVChangedNotifier.h"

#include <unordered_map>
#include <unordered_set>

CtxFaceMappingAction::CtxFaceMappingAction(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces) : m_mesh(mesh) {
    if (m_mesh == nullptr)
        return;
    std::unordered_set<const CqvFace*> wanted;
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i] != nullptr)
            wanted.insert(faces[i]);
    CqvEntityList<CqvFace>& all = m_mesh->GetFaces();
    CqvCollection<CqvHalfEdge*> loop;
    // Walking the mesh instead of the given list leaves m_faces ascending and without duplicates,
    // which the scan in Take relies on. Listed faces that are not in this mesh drop out here.
    for (int f = 0; f < all.GetCount(); ++f) {
        if (wanted.count(all[f]) == 0)
            continue;
        m_faces.push_back(f);
        loop.Clear();
        all[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k)
            m_corners.push_back({f, k});
    }
    Take(m_before);
}

CtxFaceMappingAction::~CtxFaceMappingAction() = default;

void CtxFaceMappingAction::TakeMapped() {
    Take(m_after);
}

CqvHalfEdge* CtxFaceMappingAction::CornerNow(const Corner& corner) const {
    const CqvFace* face = m_mesh->GetFace(corner.face);
    if (face == nullptr)
        return nullptr;
    CqvCollection<CqvHalfEdge*> loop;
    face->GetHalfEdges(loop);
    return corner.corner < loop.GetCount() ? loop[corner.corner] : nullptr;
}

std::vector<CqvHalfEdge*> CtxFaceMappingAction::CornersNow() const {
    std::vector<CqvHalfEdge*> now(m_corners.size(), nullptr);
    CqvCollection<CqvHalfEdge*> loop;
    int loopFace = -1;
    const CqvFace* face = nullptr;
    for (std::size_t i = 0; i < m_corners.size(); ++i) {
        // A face's corners stand together in m_corners, so its loop is fetched once per face, not
        // once per corner.
        if (m_corners[i].face != loopFace) {
            loopFace = m_corners[i].face;
            loop.Clear();
            if ((face = m_mesh->GetFace(loopFace)) != nullptr)
                face->GetHalfEdges(loop);
        }
        if (face != nullptr && m_corners[i].corner < loop.GetCount())
            now[i] = loop[m_corners[i].corner];
    }
    return now;
}

void CtxFaceMappingAction::Take(Side& side) const {
    side = Side();
    if (m_mesh == nullptr)
        return;
    std::unordered_map<const CqvUV*, int> groups;
    const std::vector<CqvHalfEdge*> now = CornersNow();
    side.group.assign(now.size(), -1);
    for (std::size_t i = 0; i < now.size(); ++i) {
        const CqvUV* record = now[i] != nullptr ? now[i]->FindUV(0) : nullptr;
        if (record == nullptr)
            continue;
        // Records are told apart by address, not value: corners holding A, A, B and none get
        // groups 0, 0, 1 and -1, even when A and B have equal coordinates.
        const auto [at, added] = groups.emplace(record, static_cast<int>(side.values.size()));
        if (added) {
            CqvVect3<double> value;
            side.values.push_back(record->Get(value));
            side.outside.push_back({-1, 0});
        }
        side.group[i] = at->second;
    }
    if (groups.empty())
        return;
    // Records that corners of other faces hold as well: those corners keep
    // them, so each side links its corners to the very record again.
    CqvEntityList<CqvFace>& all = m_mesh->GetFaces();
    CqvCollection<CqvHalfEdge*> loop;
    std::size_t listed = 0;
    for (int f = 0; f < all.GetCount(); ++f) {
        if (listed < m_faces.size() && m_faces[listed] == f) {
            ++listed;
            continue;
        }
        loop.Clear();
        all[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            // A corner without a record looks up null, which is never a key of groups. The first
            // outside corner found is kept, as one is enough to reach the record later.
            const auto found = groups.find(loop[k]->FindUV(0));
            if (found != groups.end() && side.outside[static_cast<std::size_t>(found->second)].face < 0)
                side.outside[static_cast<std::size_t>(found->second)] = {f, k};
        }
    }
}

void CtxFaceMappingAction::Write(const Side& target, const Side& current) {
    // A side that was never taken has an empty group list, so with corners listed, Do without
    // TakeMapped stops here.
    if (GetKernel() == nullptr || m_mesh == nullptr || target.group.size() != m_corners.size())
        return;
    const std::vector<CqvHalfEdge*> now = CornersNow();
    // Records only the listed corners hold now are free to take again, each
    // group preferring the one its first corner holds (so Do changes nothing).
    std::unordered_set<CqvUV*> free;
    for (std::size_t i = 0; i < now.size() && i < current.group.size(); ++i) {
        const int g = current.group[i];
        if (now[i] != nullptr && g >= 0 && current.outside[static_cast<std::size_t>(g)].face < 0)
            if (CqvUV* record = now[i]->FindUV(0))
                free.insert(record);
    }
    std::vector<CqvUV*> records(target.values.size(), nullptr);
    for (std::size_t g = 0; g < records.size(); ++g)
        if (target.outside[g].face >= 0)
            if (const CqvHalfEdge* h = CornerNow(target.outside[g]))
                records[g] = h->FindUV(0);
    for (std::size_t i = 0; i < now.size(); ++i) {
        const int g = target.group[i];
        if (now[i] == nullptr || g < 0 || records[static_cast<std::size_t>(g)] != nullptr)
            continue;
        CqvUV* own = now[i]->FindUV(0);
        // The erase lets one group only claim a record. If two corners held A and B before and
        // share C now, undo gives C to the first group; the second finds C gone and gets another
        // free record or a new one below.
        if (free.erase(own) != 0)
            records[static_cast<std::size_t>(g)] = own;
    }
    CqvTopoMesh& topo = m_mesh->GetTopoMesh();
    for (std::size_t g = 0; g < records.size(); ++g) {
        if (records[g] == nullptr) {
            if (!free.empty()) {
                records[g] = *free.begin();
                free.erase(free.begin());
            } else {
                records[g] = new CqvUV;
                topo.AppendUVRecord(records[g]);
            }
        }
        records[g]->Set(target.values[g]);
    }
    // Relinking waits until every group has its record, since the searches above read the corners'
    // old links.
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i] == nullptr)
            continue;
        const int g = target.group[i];
        if (g >= 0)
            now[i]->SetUV(0, records[static_cast<std::size_t>(g)]);
        else
            now[i]->uvs.erase(0);
    }
    for (int place : m_faces)
        if (CqvFace* face = m_mesh->GetFace(place))
            face->UpdateUVCache();
    m_mesh->SetGeometryChanged();
    // Published last, so that listeners find records, links and the listed faces' caches already
    // updated.
    CtxUVChangedNotifier changed;
    CqvPublisher::Publish(changed);
}

void CtxFaceMappingAction::Do() {
    // The mapping is already on the mesh, so the current side is the after side too.
    Write(m_after, m_after);
}

void CtxFaceMappingAction::Undo() {
    // m_after tells which records the listed corners hold alone and Write may reuse.
    Write(m_before, m_after);
}

void CtxFaceMappingAction::Redo() {
    Write(m_after, m_before);
}
