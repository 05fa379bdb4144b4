// How the kernel reaches the project file and the texture files of a
// document. Reading and writing a project touches the scene's objects, which
// live in a layer above the kernel; that layer provides this interface, and
// the document kernel gives it to its main kernel.
#pragma once

#include "foundation/text/CqvString.h"

#include <set>

class CqvCheckFileHandler;
class CqvDatabase;
class CsgGroup;

class CqvProjectFiles_Itf {
public:
    virtual ~CqvProjectFiles_Itf();

    // The texture images go to the folder "<textureFolderBase>_TX" beside
    // the file; an empty textureFolderBase is the file's own base name.
    virtual bool SaveProject(CqvDatabase& database, const CqvString& path, int textureFormat, int flags,
                             bool keepTexturePaths, const CqvString& textureFolderBase = CqvString()) = 0;
    virtual bool LoadProject(CqvDatabase& database, const CqvString& path, int loadMask,
                             CsgGroup* targetGroup) = 0;
    // The search for a file that a project refers to, the handler deciding.
    virtual bool ResolveReferencedFile(CqvDatabase& database, CqvCheckFileHandler& handler,
                                       const CqvString& currentProjectPath,
                                       const CqvString& recordedProjectPath, const CqvString& reference) = 0;
    // The file names (name and extension) of every file the project refers
    // to (textures, photographs and the others).
    virtual void CollectTextureFileNames(CqvDatabase& database, std::set<CqvString>& names) = 0;
};
