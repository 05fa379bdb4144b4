// Copies and mirror images of meshes, each a named group of undoable adds.
#include "scene/kernel/CsgKernel.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/CqvEntity.h"
#include "mesh/CqvFace.h"
#include "scene/drawing/CsgMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <map>
#include <set>

void CsgKernel::Duplicate(const CqvCollection<CqvEntity*>& entities) {
    BeginActionGroup("Duplicate");
    for (int i = 0; i < entities.GetCount(); ++i) {
        auto* mesh = dynamic_cast<CsgMesh*>(entities[i]);
        if (mesh == nullptr)
            continue;
        CqvEntity* copy = mesh->Clone();
        // The copy names its source's group: it joins it, as a mirror copy
        // does, or it would be neither drawn nor saved.
        if (auto* placed = dynamic_cast<CsgTransformed*>(copy); placed != nullptr && !placed->IsRoot())
            placed->GetParent()->AddChild(placed);
        if (copy != nullptr)
            AddObject(copy, true, false);
    }
    EndActionGroup();
}

CsgMesh* CsgKernel::MirrorObject(CsgMesh* mesh, const CqvVect3<double>& planePoint,
                                 const CqvVect3<double>& planeNormal) {
    CqvDatabase* database = GetDatabase();
    if (mesh == nullptr || database == nullptr)
        return nullptr;
    auto* mirror = new CsgMesh();
    if (!mirror->BuildMirrorOf(mesh, planePoint, planeNormal)) {
        delete mirror;
        return nullptr;
    }
    BeginActionGroup("Mirror object");
    // The mirror gets a duplicate of every material the source's faces use
    // (its face groups' owners), each old face group a fresh group of the
    // duplicate. The source keeps its own: it never changes.
    if (m_scene != nullptr) {
        CqvEntityList<CqvFace>& faces = mirror->GetFaces();
        std::set<std::int32_t> owners;
        for (int i = 0; i < faces.GetCount(); ++i) {
            const CqvCollection<int> groups = faces[i]->GetMaterialIds();
            for (int k = 0; k < groups.GetCount(); ++k)
                if (const std::int32_t owner = m_scene->GetFaceGroupOwner(groups[k]); owner != -1)
                    owners.insert(owner);
        }
        std::map<int, int> newGroups;
        CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
        std::vector<CsgMaterial*> materials;
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* material = dynamic_cast<CsgMaterial*>(it.GetCurrent());
                material != nullptr && owners.count(material->GetId()) != 0)
                materials.push_back(material);
        for (CsgMaterial* material : materials) {
            CsgTexturableColorMaterial* duplicate = DuplicateMaterial(material);
            if (duplicate == nullptr)
                continue;
            CqvCollection<int> groups;
            m_scene->GetFaceGroupsOfMaterial(material, groups);
            for (int k = 0; k < groups.GetCount(); ++k)
                newGroups[groups[k]] = m_scene->NewFaceGroupForMaterial(duplicate);
        }
        for (int i = 0; i < faces.GetCount(); ++i) {
            const CqvCollection<int> groups = faces[i]->GetMaterialIds();
            for (int k = 0; k < groups.GetCount(); ++k) {
                const auto found = newGroups.find(groups[k]);
                if (found == newGroups.end())
                    continue;
                faces[i]->RemoveMaterialId(found->first);
                faces[i]->AddMaterialId(found->second);
            }
        }
    }
    AddObject(mirror, true, false);
    EndActionGroup();
    return mirror;
}
