/*
 * Passes saving, loading and the lookup of referenced files straight on to the database, with
 * arguments and results unchanged, and keeps no state of its own. The one job done here is
 * gathering the bare names of the files in use. They come first from the entities, then from the
 * shots, then from the file textures still alive, and all go into one set, so a file met by
 * several routes is listed once.
 */
#include "scene/files/CsgProjectFiles.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "foundation/files/PathUtils.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

// Built on the first call and kept until the program ends, so a caller may hold on to the
// reference.
CsgProjectFiles& CsgProjectFiles::GetInstance() {
    static CsgProjectFiles instance;
    return instance;
}

bool CsgProjectFiles::SaveProject(CqvDatabase& database, const CqvString& path, int textureFormat, int flags,
                                  bool keepTexturePaths, const CqvString& textureFolderBase) {
    return database.SaveQvml(path, textureFormat, flags, keepTexturePaths, textureFolderBase);
}

bool CsgProjectFiles::LoadProject(CqvDatabase& database, const CqvString& path, int loadMask,
                                  CsgGroup* targetGroup) {
    return database.LoadQvml(path, loadMask, targetGroup);
}

bool CsgProjectFiles::ResolveReferencedFile(CqvDatabase& database, CqvCheckFileHandler& handler,
                                            const CqvString& currentProjectPath,
                                            const CqvString& recordedProjectPath,
                                            const CqvString& reference) {
    return database.ResolveReferencedFile(handler, currentProjectPath, recordedProjectPath, reference);
}

void CsgProjectFiles::CollectTextureFileNames(CqvDatabase& database, std::set<CqvString>& names) {
    for (auto cursor = database.GetEntityIterator(); !cursor.IsDone(); cursor.Next()) {
        const CqvEntity* entity = cursor.GetCurrent();
        // An entity may be a file texture itself or a material that holds one. A material with
        // another kind of texture, or with none, leaves the pointer null and adds nothing.
        const CsgFileTexture* texture = dynamic_cast<const CsgFileTexture*>(entity);
        if (texture == nullptr)
            if (const auto* material = dynamic_cast<const CsgTexturableColorMaterial*>(entity))
                texture = dynamic_cast<const CsgFileTexture*>(material->GetTexturableColor().GetTexture());
        if (texture != nullptr)
            names.insert(GetFileName(texture->GetPath()));
    }
    // Photographs, overlays and panorama faces may be kept in the texture
    // folder too, and textures held by an undo history may come back.
    for (auto cursor = database.GetShotIterator(); !cursor.IsDone(); cursor.Next())
        if (const CqvShot* shot = cursor.GetCurrent())
            for (const CqvString& path : {shot->GetImagePath(), shot->GetOverlayPath(), shot->GetCubeBasePath()})
                if (!path.IsEmpty())
                    names.insert(GetFileName(path));
    for (const CqvString& path : CsgFileTexture::GetLivePaths())
        names.insert(GetFileName(path));
}
