// The geometry compiler: checks and joins an authoring group, has the author
// order its positions, compiles the result per material and builds the model
// resource around it.
#pragma once

#include "converters/w3d/scene/GeomCompilerInterface.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/mesh/IFXMeshFactory.h"

#include <memory>

// Declares the component that turns an author mesh group into a model resource through Compile,
// with the scene graph, mesh factory and default parameters it works from held as members.
class MeshCompilerInterface;
class MRMAuthorInterface;

class CIFXAuthorGeomCompiler : public IFXComponentT<GeomCompilerInterface> {
public:
    ~CIFXAuthorGeomCompiler() override;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Initialize(SceneGraphInterface* sceneGraph) override;
    IFXRESULT SetMeshFactory(IFXMeshFactory* factory) override;
    IFXRESULT Compile(AuthorMeshGroupInterface* group, const MultiResolutionParams* params,
                      const CompileOptions* options, const void* skeleton, ModelResourceInterface** out) override;
    // Takes the same path as Compile but with null options, so Compile has to accept a null
    // options pointer.
    IFXRESULT CompileDefault(AuthorMeshGroupInterface* group, const MultiResolutionParams* params,
                             const void* skeleton, ModelResourceInterface** out) override {
        return Compile(group, params, nullptr, skeleton, out);
    }
    IFXRESULT Abort() override;

private:
    bool m_initialized = false;
    // Deleted with the compiler or when another factory is stored. The raw pointers below carry no
    // ownership in their type, so any release they need has to be written out.
    std::unique_ptr<IFXMeshFactory> m_factory;
    MeshCompilerInterface* m_meshCompiler = nullptr;
    MRMAuthorInterface* m_author = nullptr;
    MultiResolutionParams m_defaults;
    SceneGraphInterface* m_sceneGraph = nullptr;
    std::int32_t m_abort = 0;
};
