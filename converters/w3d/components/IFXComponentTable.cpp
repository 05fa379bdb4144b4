#include "converters/w3d/IFXComponentTable.h"

#include "converters/w3d/CIFXAuthorBones.h"
#include "converters/w3d/CIFXAuthorGeomCompiler.h"
#include "converters/w3d/CIFXAuthorMesh.h"
#include "converters/w3d/CIFXAuthorMeshGroup.h"
#include "converters/w3d/CIFXAuthorUpdateRecordGroup.h"
#include "converters/w3d/CIFXAuthorVertexResolver.h"
#include "converters/w3d/CIFXBitStream.h"
#include "converters/w3d/CIFXMRMAuthor.h"
#include "converters/w3d/CIFXModel.h"
#include "converters/w3d/CIFXModelData.h"
#include "converters/w3d/CIFXModelResource.h"
#include "converters/w3d/CIFXModifierEncoder.h"
#include "converters/w3d/CIFXMeshCompiler.h"
#include "converters/w3d/CIFXBlockPriorityQueue.h"
#include "converters/w3d/CIFXBlockWriter.h"
#include "converters/w3d/CIFXCoreServices.h"
#include "converters/w3d/CIFXCoreServicesRef.h"
#include "converters/w3d/CIFXDataBlock.h"
#include "converters/w3d/CIFXDataBlockQueue.h"
#include "converters/w3d/CIFXGroup.h"
#include "converters/w3d/CIFXHashMap.h"
#include "converters/w3d/CIFXImageTools.h"
#include "converters/w3d/CIFXLanguageTools.h"
#include "converters/w3d/CIFXLight.h"
#include "converters/w3d/CIFXLightResource.h"
#include "converters/w3d/CIFXMaterialResource.h"
#include "converters/w3d/CIFXMixerConstruct.h"
#include "converters/w3d/CIFXModelGroup.h"
#include "converters/w3d/CIFXMotionResource.h"
#include "converters/w3d/CIFXPalette.h"
#include "converters/w3d/CIFXPerformanceTimer.h"
#include "converters/w3d/CIFXPlaneGenerator.h"
#include "converters/w3d/CIFXProximityGroupList.h"
#include "converters/w3d/CIFXSceneGraph.h"
#include "converters/w3d/CIFXScheduler.h"
#include "converters/w3d/CIFXShaderData.h"
#include "converters/w3d/CIFXShaderLitTexture.h"
#include "converters/w3d/CIFXShaderParticle.h"
#include "converters/w3d/CIFXStdioWriteBuffer.h"
#include "converters/w3d/CIFXStyle.h"
#include "converters/w3d/CIFXTextureIdManager.h"
#include "converters/w3d/CIFXTextureManager.h"
#include "converters/w3d/CIFXTextureMap.h"
#include "converters/w3d/CIFXTextureObject.h"
#include "converters/w3d/CIFXUVGenerator.h"
#include "converters/w3d/CIFXUserPropertyList.h"
#include "converters/w3d/CIFXView.h"
#include "converters/w3d/CIFXWriteManager.h"
#include "converters/w3d/CIFXWriterLight.h"
#include "converters/w3d/CIFXWriterMaterial.h"
#include "converters/w3d/CIFXWriterMisc.h"
#include "converters/w3d/CIFXWriterModel.h"
#include "converters/w3d/CIFXWriterMotion.h"
#include "converters/w3d/CIFXWriterNode.h"
#include "converters/w3d/CIFXWriterShader.h"
#include "converters/w3d/CIFXWriterTexture.h"
#include "converters/w3d/IFXClassIds.h"

IFXRESULT IFXStubFactory(const IFXGUID&, void**) {
    return IFX_E_UNSUPPORTED;
}

#define IFX_ROW(Class)                                                                                       \
    { #Class, &CID_##Class, &IFXMakeComponent < Class> }
#define IFX_STUB(Class)                                                                                      \
    { #Class, &CID_##Class, &IFXStubFactory }

namespace {

const IFXComponentRow kRows[] = {
    IFX_ROW(CIFXCoreServices),
    IFX_ROW(CIFXCoreServicesRef),
    {"CIFXPerformanceTimer", &CID_CIFXPerformanceTimer, &CIFXPerformanceTimer::Create},
    {"CIFXMoaLanguageTools", &CID_CIFXMoaLanguageTools, &CIFXLanguageTools::CreateMoa},
    {"CIFXLanguageTools", &CID_CIFXLanguageTools, &IFXMakeComponent<CIFXLanguageTools>},
    IFX_ROW(CIFXScheduler),
    IFX_ROW(CIFXTextureIdManager),
    IFX_ROW(CIFXHashMap),
    IFX_ROW(CIFXStdioWriteBuffer),
    IFX_ROW(CIFXBitStream),
    IFX_ROW(CIFXDataBlock),
    IFX_ROW(CIFXDataBlockQueue),
    IFX_ROW(CIFXWriteManager),
    IFX_ROW(CIFXBlockWriter),
    IFX_ROW(CIFXBlockPriorityQueue),
    IFX_ROW(CIFXSceneGraph),
    IFX_ROW(CIFXPalette),
    IFX_ROW(CIFXStyle),
    IFX_ROW(CIFXPlaneGenerator),
    IFX_ROW(CIFXMixerConstruct),
    IFX_ROW(CIFXShaderParticle),
    IFX_ROW(CIFXGroup),
    IFX_ROW(CIFXLight),
    IFX_ROW(CIFXModelGroup),
    IFX_ROW(CIFXProximityGroupList),
    IFX_ROW(CIFXUserPropertyList),
    IFX_ROW(CIFXLightResource),
    IFX_ROW(CIFXMaterialResource),
    IFX_ROW(CIFXShaderLitTexture),
    IFX_ROW(CIFXUVGenerator),
    IFX_ROW(CIFXShaderData),
    IFX_ROW(CIFXView),
    IFX_ROW(CIFXMotionResource),
    IFX_ROW(CIFXWriterLight),
    IFX_ROW(CIFXWriterMaterial),
    IFX_ROW(CIFXWriterMisc),
    IFX_ROW(CIFXWriterModel),
    IFX_ROW(CIFXWriterMotion),
    IFX_ROW(CIFXWriterNode),
    IFX_ROW(CIFXWriterShader),
    IFX_ROW(CIFXWriterTexture),
    {"CIFXTextureManager", &CID_CIFXTextureManager, &CIFXTextureManager::Create},
    IFX_ROW(CIFXTextureObject),
    IFX_ROW(CIFXTextureMap),
    {"CIFXLocalImageTools", &CID_CIFXLocalImageTools, &IFXMakeComponent<CIFXImageTools>},
    {"CIFXMoaImageTools", &CID_CIFXMoaImageTools, &CIFXImageTools::CreateMoa},
    IFX_ROW(CIFXAuthorMesh),
    IFX_ROW(CIFXAuthorMeshGroup),
    IFX_ROW(CIFXAuthorUpdateRecordGroup),
    IFX_ROW(CIFXMRMAuthor),
    IFX_ROW(CIFXMeshCompiler),
    IFX_ROW(CIFXAuthorVertexResolver),
    IFX_ROW(CIFXAuthorBones),
    IFX_ROW(CIFXModelResource),
    IFX_ROW(CIFXModelData),
    IFX_ROW(CIFXModel),
    IFX_ROW(CIFXAuthorGeomCompiler),
    IFX_ROW(CIFXModifierEncoder),
    IFX_STUB(CIFX3DGlyphGenerator),
    IFX_STUB(CIFXBlockReader),
    IFX_STUB(CIFXContour),
    IFX_STUB(CIFXContourExtruder),
    IFX_STUB(CIFXContourGenerator),
    IFX_STUB(CIFXContourTessellator),
    IFX_STUB(CIFXDeviceList),
    IFX_STUB(CIFXGlyphCurveToBlock),
    IFX_STUB(CIFXGlyphLineToBlock),
    IFX_STUB(CIFXGlyphMoveToBlock),
    IFX_STUB(CIFXGlyphTagBlock),
    IFX_STUB(CIFXLoadManager),
    IFX_STUB(CIFXLoadStreamTask),
    IFX_STUB(CIFXModelLoader),
    IFX_STUB(CIFXModifierParamLoader),
    IFX_STUB(CIFXNodeLoader),
    IFX_STUB(CIFXLightLoader),
    IFX_STUB(CIFXShaderParticleDecoder),
    IFX_STUB(CIFXShaderLoader),
    IFX_STUB(CIFXSimpleList),
    IFX_STUB(CIFXTextureLoader),
    IFX_STUB(CIFXMaterialLoader),
    IFX_STUB(CIFXMoaServices),
    IFX_STUB(CIFXModifier3DGlyphGen),
    IFX_STUB(CIFXMotionLoader),
    IFX_STUB(CIFXParticleGenerator),
    IFX_STUB(CIFXModifierDecoder),
    IFX_STUB(CIFXShaderLitTextureDecoder),
    IFX_STUB(CIFXShaderEngraverDecoder),
    IFX_STUB(CIFXShaderInkerDecoder),
    IFX_STUB(CIFXShaderPainterDecoder),
    IFX_STUB(CIFXShaderNewsprintDecoder),
    IFX_STUB(CIFXTaskCallback),
    IFX_STUB(CIFXTaskIdle),
    IFX_STUB(CIFXNameMapTable),
    IFX_STUB(CIFXStatusTask),
};

} // namespace

const IFXComponentRow* IFXGetComponentTable(std::size_t* count) {
    *count = sizeof kRows / sizeof kRows[0];
    return kRows;
}
