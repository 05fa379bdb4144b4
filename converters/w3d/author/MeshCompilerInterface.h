// Turns the first authoring mesh of a group into one compiled mesh per
// material, and records per resolution step what each compiled mesh gains.
#pragma once

#include "converters/w3d/author/AuthorUpdateRecordGroupInterface.h"

class CIFXCompiledUpdateSet;
class CIFXMeshSet;
class CIFXVertexMap;
class IFXMeshFactory;

inline constexpr IFXGUID IID_MeshCompilerInterface = {
    0x5D733AC1, 0x0F9A, 0x11D4, {0xBE, 0x4C, 0x00, 0xA0, 0xC9, 0xD6, 0xAB, 0x25}};

// A missing texture coordinate while compiling one resolution.
inline constexpr IFXRESULT IFX_E_MISSING_TEXCOORD = IFXCode(0x81070002u);

// What a caller adds to the attribute word of the compiled meshes.
struct MeshAttributeOverride {
    std::uint32_t attributes = 0;      // bits 2 and 3: diffuse and specular colours
    std::uint32_t textureLayers = 0;
};

class MeshCompilerInterface : public BaseInterface {
public:
    virtual IFXRESULT CompilePlain(AuthorMeshGroupInterface* group, IFXMeshFactory* factory, CIFXMeshSet* meshSet,
                                   std::uint32_t materialCount, const MeshAttributeOverride* attributes,
                                   CIFXVertexMap* map) = 0;
    virtual IFXRESULT CompileSteps(float creaseAngle, std::uint32_t reserved, AuthorMeshGroupInterface* group,
                                   AuthorUpdateRecordGroupInterface* records, IFXMeshFactory* factory,
                                   CIFXMeshSet* meshSet, CIFXCompiledUpdateSet* updateSet, CIFXVertexMap* map) = 0;

protected:
    ~MeshCompilerInterface() = default;
};
