/*
 * Lists every component class id the writer knows, each with its name and the factory that makes
 * it. A caller gets the array and its length from IFXGetComponentTable, finds the row with the
 * wanted class id and calls its factory with an interface id and an out pointer. Most working
 * classes use the common IFXMakeComponent, some bring their own Create function, and the remaining
 * ids share a factory that always declines. The table is constant and holds no objects, so reading
 * it creates nothing.
 */
#include "converters/w3d/components/IFXComponentTable.h"

#include "converters/w3d/author/CIFXAuthorBones.h"
#include "converters/w3d/scene/CIFXAuthorGeomCompiler.h"
#include "converters/w3d/author/CIFXAuthorMesh.h"
#include "converters/w3d/author/CIFXAuthorMeshGroup.h"
#include "converters/w3d/author/CIFXAuthorUpdateRecordGroup.h"
#include "converters/w3d/author/CIFXAuthorVertexResolver.h"
#include "converters/w3d/stream/CIFXBitStream.h"
#include "converters/w3d/author/CIFXMRMAuthor.h"
#include "converters/w3d/scene/CIFXModel.h"
#include "converters/w3d/scene/CIFXModelData.h"
#include "converters/w3d/scene/CIFXModelResource.h"
#include "converters/w3d/writers/CIFXModifierEncoder.h"
#include "converters/w3d/author/CIFXMeshCompiler.h"
#include "converters/w3d/stream/CIFXBlockPriorityQueue.h"
#include "converters/w3d/writers/CIFXBlockWriter.h"
#include "converters/w3d/core/CIFXCoreServices.h"
#include "converters/w3d/core/CIFXCoreServicesRef.h"
#include "converters/w3d/stream/CIFXDataBlock.h"
#include "converters/w3d/stream/CIFXDataBlockQueue.h"
#include "converters/w3d/scene/CIFXGroup.h"
#include "converters/w3d/base/CIFXHashMap.h"
#include "converters/w3d/core/CIFXImageTools.h"
#include "converters/w3d/base/CIFXLanguageTools.h"
#include "converters/w3d/scene/CIFXLight.h"
#include "converters/w3d/scene/CIFXLightResource.h"
#include "converters/w3d/resources/CIFXMaterialResource.h"
#include "converters/w3d/resources/CIFXMixerConstruct.h"
#include "converters/w3d/scene/CIFXModelGroup.h"
#include "converters/w3d/resources/CIFXMotionResource.h"
#include "converters/w3d/resources/CIFXPalette.h"
#include "converters/w3d/base/CIFXPerformanceTimer.h"
#include "converters/w3d/scene/CIFXPlaneGenerator.h"
#include "converters/w3d/scene/CIFXProximityGroupList.h"
#include "converters/w3d/scene/CIFXSceneGraph.h"
#include "converters/w3d/core/CIFXScheduler.h"
#include "converters/w3d/resources/CIFXShaderData.h"
#include "converters/w3d/resources/CIFXShaderLitTexture.h"
#include "converters/w3d/resources/CIFXShaderParticle.h"
#include "converters/w3d/stream/CIFXStdioWriteBuffer.h"
#include "converters/w3d/resources/CIFXStyle.h"
#include "converters/w3d/resources/CIFXTextureIdManager.h"
#include "converters/w3d/resources/CIFXTextureManager.h"
#include "converters/w3d/resources/CIFXTextureMap.h"
#include "converters/w3d/resources/CIFXTextureObject.h"
#include "converters/w3d/resources/CIFXUVGenerator.h"
#include "converters/w3d/scene/CIFXUserPropertyList.h"
#include "converters/w3d/scene/CIFXView.h"
#include "converters/w3d/writers/CIFXWriteManager.h"
#include "converters/w3d/writers/CIFXWriterLight.h"
#include "converters/w3d/writers/CIFXWriterMaterial.h"
#include "converters/w3d/writers/CIFXWriterMisc.h"
#include "converters/w3d/writers/CIFXWriterModel.h"
#include "converters/w3d/writers/CIFXWriterMotion.h"
#include "converters/w3d/writers/CIFXWriterNode.h"
#include "converters/w3d/writers/CIFXWriterShader.h"
#include "converters/w3d/writers/CIFXWriterTexture.h"
#include "converters/w3d/base/IFXClassIds.h"

// Stands in for classes that are listed by id but cannot be made. It leaves the out pointer
// untouched, unlike IFXAnswerInterface, which nulls it on a miss, so a caller must go by the
// result and not by the pointer. The code is the same one a real component gives for an interface
// it does not answer, so the result alone does not tell these two cases apart.
IFXRESULT IFXStubFactory(const IFXGUID&, void**) {
    return IFX_E_UNSUPPORTED;
}

// Builds name, id and factory from one class name: IFX_ROW(CIFXHashMap) becomes "CIFXHashMap",
// &CID_CIFXHashMap and &IFXMakeComponent<CIFXHashMap>. The class needs its header included above,
// a default constructor, and a matching CID_ constant. The factory holds one reference of its own
// while it asks for the interface: on a match the count goes 0, 1, 2 and back to 1 for the caller,
// and on a miss it falls from 1 to 0, which deletes the object.
#define IFX_ROW(Class)                                                                                       \
    { #Class, &CID_##Class, &IFXMakeComponent < Class> }
// Uses the class name only as text and as part of the CID_ name, so no class of that name has to
// be declared. Turning such a row into a working one takes the class, its header and a change to
// IFX_ROW.
#define IFX_STUB(Class)                                                                                      \
    { #Class, &CID_##Class, &IFXStubFactory }

namespace {

// Rows are written out by hand where the macro does not fit: when the class has its own factory
// function, as CIFXTextureManager does with Create, or when the listed name is not the C++ class
// name, as with CIFXLocalImageTools, which makes a CIFXImageTools. One class can thus serve two
// ids through different factories. Each id should appear once, since a search by id that stops at
// the first match would never reach a second row.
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

// The count must point to valid storage, as it is written without a check. It is computed from the
// array itself, so adding or removing a row needs no other change here.
const IFXComponentRow* IFXGetComponentTable(std::size_t* count) {
    *count = sizeof kRows / sizeof kRows[0];
    // The rows have static storage: the pointer stays valid for the whole run, and the caller must
    // not free it.
    return kRows;
}
