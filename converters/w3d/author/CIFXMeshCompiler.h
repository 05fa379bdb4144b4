// The mesh compiler: render vertices carrying position, normal and texture
// coordinates together, one compiled mesh per material, numbered in the order
// the resolution steps add them.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/author/MeshCompilerInterface.h"

class CIFXMeshCompiler : public IFXComponentT<MeshCompilerInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT CompilePlain(AuthorMeshGroupInterface* group, IFXMeshFactory* factory, CIFXMeshSet* meshSet,
                           std::uint32_t materialCount, const MeshAttributeOverride* attributes,
                           CIFXVertexMap* map) override;
    IFXRESULT CompileSteps(float creaseAngle, std::uint32_t reserved, AuthorMeshGroupInterface* group,
                           AuthorUpdateRecordGroupInterface* records, IFXMeshFactory* factory, CIFXMeshSet* meshSet,
                           CIFXCompiledUpdateSet* updateSet, CIFXVertexMap* map) override;
};
