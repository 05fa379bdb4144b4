// Material assignment, duplication and deletion.
#include "texture/CtxTextureCommands.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "mesh/CqvFace.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "texture/CqvTxUVPatch.h"
#include "texture/CtxAssignMaterialAction.h"
#include "texture/CtxFaceMappingAction.h"
#include "texture/CtxRemoveFaceGroupsAction.h"

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// The result is null for a null material, for another kind of material, and for a texture that is
// absent or not a file texture, since a dynamic_cast of null gives null. It doesn't say whether
// the material is textured at present, so callers test IsTextured as well.
CsgFileTexture* FileTextureOf(CsgMaterial* material) {
    auto* user = dynamic_cast<CsgTexturableColorMaterial*>(material);
    return user != nullptr ? dynamic_cast<CsgFileTexture*>(user->GetTexturableColor().GetTexture()) : nullptr;
}

// Walks the whole database and keeps the entities that pass the cast. The pointers are borrowed
// from the database, and a null database gives an empty collection.
CqvCollection<CsgTexturableColorMaterial*> UserMaterials(CqvDatabase* database) {
    CqvCollection<CsgTexturableColorMaterial*> materials;
    if (database == nullptr)
        return materials;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()))
            materials.Add(material);
    return materials;
}

// Every face group that a face of the meshes carries, in one pass.
std::unordered_set<int> UsedFaceGroups(const CqvCollection<CsgMesh*>& meshes) {
    // A face can carry several ids and many faces share one, so a set folds the repeats and lets
    // callers test a group without walking the meshes again.
    std::unordered_set<int> used;
    for (int m = 0; m < meshes.GetCount(); ++m) {
        CqvEntityList<CqvFace>& faces = meshes[m]->GetFaces();
        for (int f = 0; f < faces.GetCount(); ++f)
            for (int i = 0; i < faces[f]->materialIds.GetCount(); ++i)
                used.insert(faces[f]->materialIds[i]);
    }
    return used;
}

// The first byte lands in the lowest eight bits. Bytes 10, 20 and 30 give 10 + 20 * 256 + 30 *
// 65536 = 1971210. Each byte is widened before its shift, so the arithmetic stays unsigned.
// DuplicateMaterial passes the result to SetColor.
std::uint32_t PackedColour(const CsgTexturableColorMaterial& material) {
    unsigned char bgr[3];
    material.GetTexturableColor().GetColor(bgr);
    return std::uint32_t{bgr[0]} | std::uint32_t{bgr[1]} << 8 | std::uint32_t{bgr[2]} << 16;
}

} // namespace

// Puts the faces into one new group of the material, or strips their material ids when the
// material is null. The faces are written directly here, not through PerformAction as in
// AssignMaterial.
void CtxTextureCommands::SetFacesMaterial(CsgTexturableColorMaterial* material,
                                          const CqvCollection<CqvFace*>& faces) {
    CsgScene* scene = m_kernel.GetScene();
    // Only a real material needs the scene, which hands out the group; clearing works without one.
    if (material != nullptr && scene == nullptr)
        return;
    // One group is drawn for the whole call, so the faces can later be found and removed together.
    // The -1 is a filler that the clearing branch never reads.
    const int group = material != nullptr ? scene->NewFaceGroupForMaterial(material) : -1;
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvFace* face = faces[i];
        if (face == nullptr)
            continue;
        if (material != nullptr)
            face->SetMaterialId(group);
        else
            face->materialIds.Clear();
    }
    if (material != nullptr)
        material->SetNeedsRebuild(true);
}

// Gives each mesh a coloured material of its own instead of one shared by all, so they can be
// recoloured or deleted apart. Object mode takes all the faces of a mesh, the other modes its
// selected ones. The return value is 0 on every path.
std::int32_t CtxTextureCommands::AssignMaterial(std::int32_t selectionMode, std::uint32_t color) {
    if (m_kernel.GetDatabase() == nullptr)
        return 0;
    CqvCollection<CsgMesh*> meshes = m_kernel.GetDocumentMeshes(true);
    for (int m = 0; m < meshes.GetCount(); ++m) {
        CsgMesh* mesh = meshes[m];
        CqvCollection<CqvFace*> faces;
        if (selectionMode == CsgScene::kObjectMode)
            faces = mesh->GetFaces().ToCollection();
        else
            mesh->GetSelectedFaces(faces);
        // Leaving before the material is made keeps a mesh without faces to colour from adding a
        // material nobody carries.
        if (faces.GetCount() == 0)
            continue;
        auto* material = new CsgTexturableColorMaterial;
        material->SetColor(color);
        material->SetName(mesh->GetName() + CqvString("_Col"));
        // The material enters the document before the assignment action refers to it.
        m_kernel.AddObject(material, false, false);
        m_kernel.PerformAction(new CtxAssignMaterialAction(mesh, faces, material), false);
    }
    return 0;
}

// Lays the faces out as one patch, writes the new texture coordinates and records the change as an
// action. It returns false, with no action performed, when the patch can't be built. The material
// must already have its id, because Apply is given a number taken from it. Callers follow up with
// a CtxAssignMaterialAction.
bool CtxTextureCommands::MapFacesForMaterial(CsgMesh* mesh, const CqvCollection<CqvFace*>& faces,
                                             CsgMaterial* material, int side) {
    // The mapping gives the corners new records, shared by the corners of a
    // vertex; undo links each corner to the record it held before.
    auto mapping = std::make_unique<CtxFaceMappingAction>(mesh, faces);
    // Holds a copy of each face's ids, at the same index as in faces, taken before the layout and
    // written back after Apply.
    std::vector<CqvCollection<int>> ids;
    ids.reserve(static_cast<std::size_t>(faces.GetCount()));
    for (int f = 0; f < faces.GetCount(); ++f)
        ids.push_back(faces[f]->materialIds);
    {
        CqvTxUVPatch patch(&mesh->GetTopoMesh());
        if (!patch.Build(faces, false))
            return false;
        int width = 0, height = 0, status = 0;
        // A plain layout without unfolding or rotation: both unfold flags are false, the angle is
        // 0 and the leading face is 0. The width, height and status it reports aren't needed here.
        patch.Layout(side, width, height, false, false, 0.0, 0, status);
        patch.Apply(GetElementCounter(material->GetId()), false);
    }
    // The material ids are the assignment action's to change, undoably.
    for (int f = 0; f < faces.GetCount(); ++f)
        faces[f]->SetMaterialIds(ids[static_cast<std::size_t>(f)]);
    mesh->SetGeometryChanged();
    // Comes after Apply, so the action takes up the finished mapping and not the one it was
    // constructed on. The release below then hands the action to the kernel.
    mapping->TakeMapped();
    m_kernel.PerformAction(mapping.release(), false);
    return true;
}

// Returns the id of the material that was really applied, which may be a copy, or -1 when nothing
// could be applied. Without image sharing a copy is made each time; with sharing only when an
// unselected mesh uses the material too. If A is selected and B is not, and both use it, A gets a
// copy; if A alone uses it, the original is applied.
std::int32_t CtxTextureCommands::ApplyMaterialToSelection(CsgMaterial* material) {
    CsgScene* scene = m_kernel.GetScene();
    if (material == nullptr || scene == nullptr || m_kernel.GetDatabase() == nullptr)
        return -1;
    const bool share = m_kernel.GetShareTextureImage();
    CsgMaterial* applied = material;
    if (share) {
        // A mesh outside the selection keeps the material as it is.
        CqvCollection<CsgMesh*> users = scene->GetMeshesUsingMaterial(material);
        for (int i = 0; i < users.GetCount(); ++i)
            if (!users[i]->IsSelected() && !users[i]->HasSelectedFaces()) {
                applied = DuplicateMaterial(material);
                break;
            }
    } else {
        applied = DuplicateMaterial(material);
    }
    auto* user = dynamic_cast<CsgTexturableColorMaterial*>(applied);
    CsgFileTexture* texture = FileTextureOf(applied);
    // The null test on user also covers a duplication that returned null. IsTextured is asked
    // separately because FileTextureOf looks only at the texture object.
    if (user == nullptr || texture == nullptr || !user->GetTexturableColor().IsTextured())
        return -1;
    const Image* image = texture->GetImage();
    if (image == nullptr || image->IsNull())
        return -1;
    CqvCollection<CsgMesh*> meshes = m_kernel.GetDocumentMeshes(false);
    for (int m = 0; m < meshes.GetCount(); ++m) {
        CsgMesh* mesh = meshes[m];
        CqvCollection<CqvFace*> faces;
        mesh->GetSelectedFaces(faces);
        // A mesh with no selected faces, or whose faces form no patch, keeps its old material, and
        // the loop goes on with the next one.
        if (faces.GetCount() == 0 || !MapFacesForMaterial(mesh, faces, user, image->GetWidth()))
            continue;
        // MapFacesForMaterial has put the old ids back on the faces, so this action starts from
        // the state that undo must restore.
        m_kernel.PerformAction(new CtxAssignMaterialAction(mesh, faces, user), false);
    }
    // True only when the original itself was applied; a copy has already entered the document
    // through AddObject in DuplicateMaterial.
    if (applied == material && share) {
        CsgAddEntityNotifier added;
        CqvPublisher::Publish(added);
    }
    return user->GetId();
}

// Takes ownership of the image, which is freed on the early return too. Only the first mesh of the
// collection is mapped. The id returned is that of the new material, even when no face could be
// mapped.
std::int32_t CtxTextureCommands::ApplyImageAsMaterial(CtxTextureCommands::Image* image) {
    std::unique_ptr<Image> owned(image);
    if (owned == nullptr || owned->IsNull() || m_kernel.GetDatabase() == nullptr || m_kernel.GetScene() == nullptr)
        return -1;
    // Read now, because owned is empty once the texture has taken the image.
    const int side = owned->GetWidth();
    auto* texture = new CsgFileTexture;
    texture->SetImage(owned.release());
    m_kernel.AddObject(texture, false, false);
    auto* material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    m_kernel.AddObject(material, false, false);

    CqvCollection<CsgMesh*> selected = m_kernel.GetDocumentMeshes(true);
    if (selected.GetCount() == 0)
        return -1;
    CsgMesh* mesh = selected[0];
    CqvCollection<CqvFace*> faces;
    mesh->GetSelectedFaces(faces);
    // The mapping runs only when there are faces, and the assignment below only when it succeeded,
    // so no face gets the material without fresh coordinates.
    const bool mapped = faces.GetCount() > 0 && MapFacesForMaterial(mesh, faces, material, side);
    m_kernel.SaveTextureImage(material);
    if (mapped)
        m_kernel.PerformAction(new CtxAssignMaterialAction(mesh, faces, material), false);
    return material->GetId();
}

// Returns a copy that is already in the document, or null without a material or database. The copy
// gets the name and either the texture or the colour, not both. A material of another kind passes
// on only its name. The action group makes texture and material one step.
CsgTexturableColorMaterial* CtxTextureCommands::DuplicateMaterial(CsgMaterial* material) {
    if (material == nullptr || m_kernel.GetDatabase() == nullptr)
        return nullptr;
    m_kernel.BeginActionGroup("Duplicate Material");
    auto* copy = new CsgTexturableColorMaterial;
    copy->SetName(material->GetName());
    if (auto* user = dynamic_cast<CsgTexturableColorMaterial*>(material)) {
        if (user->GetTexturableColor().IsTextured()) {
            CsgFileTexture* source = FileTextureOf(material);
            CsgFileTexture* texture = nullptr;
            // An extracted texture keeps its kind and its shots. A null source fails the cast as
            // well and ends up as a plain file texture without an image.
            if (auto* extracted = dynamic_cast<CsgFileTextureExtracted*>(source)) {
                auto* copied = new CsgFileTextureExtracted;
                copied->SetShots(extracted->GetShots());
                texture = copied;
            } else {
                texture = new CsgFileTexture;
            }
            // The copy gets an Image object of its own, since each texture holds on to the one it
            // is given.
            if (const Image* image = source != nullptr ? source->GetImage() : nullptr)
                texture->SetImage(new Image(*image));
            m_kernel.AddObject(texture, false, false);
            copy->SetTexture(texture);
        } else {
            copy->SetColor(PackedColour(*user));
        }
    }
    m_kernel.AddObject(copy, false, false);
    m_kernel.EndActionGroup();
    return copy;
}

// Removes one group and leaves the material itself in the document. When the group has an owner,
// its faces are stripped and the group is removed through actions; without one, the scene drops
// the group directly.
void CtxTextureCommands::DeleteFaceGroup(std::int32_t faceGroup) {
    CsgScene* scene = m_kernel.GetScene();
    CqvDatabase* database = m_kernel.GetDatabase();
    if (scene == nullptr || database == nullptr)
        return;
    m_kernel.BeginActionGroup("Delete Materials");
    const int owner = scene->GetFaceGroupOwner(faceGroup);
    auto* material = dynamic_cast<CsgMaterial*>(m_kernel.FindEntity(owner));
    if (material != nullptr) {
        // The meshes whose faces carry the material, whether drawn yet or not.
        CqvCollection<CsgMesh*> meshes = scene->GetMeshesUsingMaterial(material);
        for (int m = 0; m < meshes.GetCount(); ++m) {
            CqvCollection<CqvFace*> faces;
            // The faces are looked up by group, so this has to happen while the group still
            // exists. The count test avoids actions without faces.
            if (meshes[m]->GetFacesOfGroup(faceGroup, faces) > 0)
                m_kernel.PerformAction(new CtxAssignMaterialAction(meshes[m], faces, nullptr), false);
        }
        material->SetNeedsRebuild(true);
        CqvCollection<int> groups;
        groups.Add(faceGroup);
        m_kernel.PerformAction(new CtxRemoveFaceGroupsAction(material, groups), false);
    } else {
        scene->RemoveFaceGroup(faceGroup);
    }
    // Done before the notifier, so listeners don't find a highlight on the group that has gone.
    scene->SetHighlightedFaceGroup(-1);
    if (material != nullptr) {
        CsgRemoveEntityNotifier removed;
        CqvPublisher::Publish(removed);
    }
    m_kernel.EndActionGroup();
}

// For each material the order is faces, groups, texture, material: whatever refers to something
// goes before the thing itself. The lot is one action group.
void CtxTextureCommands::DeleteMaterials(const CqvCollection<CsgMaterial*>& materials) {
    CsgScene* scene = m_kernel.GetScene();
    if (scene == nullptr || m_kernel.GetDatabase() == nullptr)
        return;
    CqvCollection<CsgMesh*> meshes = m_kernel.GetDocumentMeshes(false);
    m_kernel.BeginActionGroup("Delete Materials");
    for (int i = 0; i < materials.GetCount(); ++i) {
        CsgMaterial* material = materials[i];
        // Skips null entries and materials the kernel doesn't find under their own id, so nothing
        // outside the document is deleted.
        if (material == nullptr || m_kernel.FindEntity(material->GetId()) != material)
            continue;
        for (int m = 0; m < meshes.GetCount(); ++m) {
            CqvCollection<CqvFace*> faces;
            if (scene->GetMeshFacesOfMaterial(meshes[m], material, faces) > 0)
                m_kernel.PerformAction(new CtxAssignMaterialAction(meshes[m], faces, nullptr), false);
        }
        // Before the deletions, so that undo puts the groups back under the
        // material once it is in the document again (under whatever id).
        m_kernel.PerformAction(new CtxRemoveFaceGroupsAction(material), false);
        // user can't be null where it is used below: FileTextureOf made the same cast to find the
        // texture.
        auto* user = dynamic_cast<CsgTexturableColorMaterial*>(material);
        if (CsgFileTexture* texture = FileTextureOf(material);
            texture != nullptr && user->GetTexturableColor().IsTextured())
            m_kernel.DeleteObject(texture->GetId());
        m_kernel.DeleteObject(material->GetId());
    }
    m_kernel.EndActionGroup();
}

// A material is unused when none of its groups is on a face, and so also when it has no groups.
// With groups 4 and 7 and only 7 on a face it is in use, though GetUnusedFaceGroups still reports
// 4. Results are appended; out isn't emptied first.
void CtxTextureCommands::GetUnusedMaterials(CqvCollection<CsgMaterial*>& out) {
    CsgScene* scene = m_kernel.GetScene();
    if (scene == nullptr)
        return;
    const std::unordered_set<int> used = UsedFaceGroups(m_kernel.GetDocumentMeshes(false));
    CqvCollection<CsgTexturableColorMaterial*> materials = UserMaterials(m_kernel.GetDatabase());
    for (int i = 0; i < materials.GetCount(); ++i) {
        CqvCollection<int> groups;
        scene->GetFaceGroupsOfMaterial(materials[i], groups);
        bool inUse = false;
        for (int g = 0; g < groups.GetCount() && !inUse; ++g)
            inUse = used.count(groups[g]) != 0;
        if (!inUse)
            out.Add(materials[i]);
    }
}

// The groups of one material come out next to each other, which PurgeUnusedMaterials relies on.
// Results are appended to what out holds.
void CtxTextureCommands::GetUnusedFaceGroups(CqvCollection<std::int32_t>& out) {
    CsgScene* scene = m_kernel.GetScene();
    if (scene == nullptr)
        return;
    const std::unordered_set<int> used = UsedFaceGroups(m_kernel.GetDocumentMeshes(false));
    CqvCollection<CsgTexturableColorMaterial*> materials = UserMaterials(m_kernel.GetDatabase());
    for (int i = 0; i < materials.GetCount(); ++i) {
        CqvCollection<int> groups;
        scene->GetFaceGroupsOfMaterial(materials[i], groups);
        for (int g = 0; g < groups.GetCount(); ++g)
            if (used.count(groups[g]) == 0)
                out.Add(groups[g]);
    }
}

// Removes stray groups first, then whole materials. The result is true only when a material was
// deleted; removing groups alone still returns false.
bool CtxTextureCommands::PurgeUnusedMaterials() {
    CsgScene* scene = m_kernel.GetScene();
    CqvDatabase* database = m_kernel.GetDatabase();
    if (scene == nullptr || database == nullptr)
        return false;
    CqvCollection<std::int32_t> groups;
    GetUnusedFaceGroups(groups);
    // One removal per material, undoable like every other.
    std::vector<std::pair<CsgMaterial*, CqvCollection<int>>> byMaterial;
    for (int g = 0; g < groups.GetCount(); ++g) {
        auto* material = dynamic_cast<CsgMaterial*>(m_kernel.FindEntity(scene->GetFaceGroupOwner(groups[g])));
        if (material == nullptr)
            continue;
        // Comparing with the last entry is enough, because groups of one material arrive in a run:
        // 4 and 5 of A, then 9 of B, give A with {4, 5} and B with {9}.
        if (byMaterial.empty() || byMaterial.back().first != material)
            byMaterial.emplace_back(material, CqvCollection<int>());
        byMaterial.back().second.Add(groups[g]);
    }
    // Starts only when all owners have been looked up, since the lookup needs the groups to be
    // there still.
    for (auto& [material, list] : byMaterial)
        m_kernel.PerformAction(new CtxRemoveFaceGroupsAction(material, list), false);
    // Collected after the removals; a material that lost all its groups above has none left and
    // counts as unused.
    CqvCollection<CsgMaterial*> unused;
    GetUnusedMaterials(unused);
    if (unused.GetCount() == 0)
        return false;
    DeleteMaterials(unused);
    return true;
}
