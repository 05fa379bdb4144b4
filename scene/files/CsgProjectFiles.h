// The project file as the kernel reaches it: the database's QVML reading and
// writing, which live with the scene, and the file textures of the scene.
// The document kernel hands the one instance to its main kernel.
#pragma once

#include "kernel/data/CqvProjectFiles_Itf.h"

class CsgProjectFiles : public CqvProjectFiles_Itf {
public:
    static CsgProjectFiles& GetInstance();

    bool SaveProject(CqvDatabase& database, const CqvString& path, int textureFormat, int flags,
                     bool keepTexturePaths, const CqvString& textureFolderBase = CqvString()) override;
    bool LoadProject(CqvDatabase& database, const CqvString& path, int loadMask,
                     CsgGroup* targetGroup) override;
    bool ResolveReferencedFile(CqvDatabase& database, CqvCheckFileHandler& handler,
                               const CqvString& currentProjectPath, const CqvString& recordedProjectPath,
                               const CqvString& reference) override;
    // Every file the project names (file textures, the file texture of every
    // user material, the shots' photographs, overlays and panorama faces) and
    // every file texture still alive elsewhere, as an undo history keeps them.
    void CollectTextureFileNames(CqvDatabase& database, std::set<CqvString>& names) override;
};
