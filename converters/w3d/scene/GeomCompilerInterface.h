// Turns an authoring mesh group into a model resource holding compiled meshes
// at every resolution.
#pragma once

#include "converters/w3d/author/AuthorMeshGroupInterface.h"
#include "converters/w3d/author/MRMAuthorInterface.h"

class IFXMeshFactory;
class ModelResourceInterface;
class SceneGraphInterface;

inline constexpr IFXGUID IID_GeomCompilerInterface = {
    0x85EBE7F7, 0x3C40, 0x4737, {0x85, 0xD4, 0xAA, 0xC1, 0x43, 0xC3, 0xC8, 0xE2}};

inline constexpr IFXRESULT IFX_E_ABORTED = IFXCode(0x8000000Au);

struct CompileOptions {
    std::int32_t buildNeighbours = 1;
    float creaseAngle = 135.0f;
};

class GeomCompilerInterface : public BaseInterface {
public:
    // The scene graph the resources and styles are bound to.
    virtual IFXRESULT Initialize(SceneGraphInterface* sceneGraph) = 0;
    // Takes ownership of the factory.
    virtual IFXRESULT SetMeshFactory(IFXMeshFactory* factory) = 0;
    virtual IFXRESULT Compile(AuthorMeshGroupInterface* group, const MultiResolutionParams* params,
                              const CompileOptions* options, const void* skeleton, ModelResourceInterface** out) = 0;
    virtual IFXRESULT CompileDefault(AuthorMeshGroupInterface* group, const MultiResolutionParams* params,
                                     const void* skeleton, ModelResourceInterface** out) = 0;
    virtual IFXRESULT Abort() = 0;

protected:
    ~GeomCompilerInterface() = default;
};
