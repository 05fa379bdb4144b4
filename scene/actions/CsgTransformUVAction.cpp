/*
 * Records a finished texture-coordinate drag and writes either end of it back. The constructor
 * finds one face corner for each dragged record and reads the present coordinates as the after
 * value, so it must run once the drag is over. Do and Undo share Write, which looks the records up
 * again through those corners and then announces the change.
 */
#include "scene/actions/CsgTransformUVAction.h"

#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvUV.h"
#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CtxUVChangedNotifier.h"

#include <unordered_map>

CsgTransformUVAction::CsgTransformUVAction(CsgMesh* mesh, const StartMap& start) : m_mesh(mesh) {
    if (m_mesh == nullptr || start.empty())
        return;
    // The values point into start, so this map is usable only inside the constructor.
    std::unordered_map<const CqvUV*, const CqvVect3<double>*> pending;
    pending.reserve(start.size());
    for (const auto& [record, before] : start)
        if (record != nullptr)
            pending.emplace(record, &before);
    m_entries.reserve(start.size());
    CqvEntityList<CqvFace>& faces = m_mesh->GetFaces();
    CqvCollection<CqvHalfEdge*> loop;
    for (int f = 0; f < faces.GetCount() && !pending.empty(); ++f) {
        loop.Clear();
        faces[f]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k)
            for (const auto& [channel, uv] : loop[k]->uvs) {
                const auto found = uv != nullptr ? pending.find(uv) : pending.end();
                if (found == pending.end())
                    continue;
                CqvVect3<double> after;
                uv->Get(after);
                m_entries.push_back({f, k, channel, *found->second, after});
                // Erasing gives a record one entry even when several corners share it: one held by
                // corner 2 of face 0 and corner 0 of face 3 is stored as face 0, corner 2. It also
                // lets the outer loop stop early.
                pending.erase(found);
            }
    }
}

CsgTransformUVAction::~CsgTransformUVAction() = default;

void CsgTransformUVAction::Write(bool after) {
    if (GetKernel() == nullptr || m_mesh == nullptr)
        return;
    CqvCollection<CqvHalfEdge*> loop;
    int loopFace = -1;
    for (const Entry& entry : m_entries) {
        if (entry.face != loopFace) {
            loopFace = entry.face;
            loop.Clear();
            if (const CqvFace* face = m_mesh->GetFace(entry.face))
                face->GetHalfEdges(loop);
        }
        // A missing face leaves the loop empty, so its entries are skipped here too.
        if (entry.corner >= loop.GetCount())
            continue;
        if (CqvUV* uv = loop[entry.corner]->FindUV(entry.channel))
            uv->Set(after ? entry.after : entry.before);
    }
    m_mesh->SetGeometryChanged();
    CtxUVChangedNotifier changed;
    CqvPublisher::Publish(changed);
}

void CsgTransformUVAction::Do() {
    Write(true);
}

void CsgTransformUVAction::Undo() {
    Write(false);
}
