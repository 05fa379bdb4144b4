#include "converters/w3d/writers/CIFXQueuedWriter.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/base/LanguageToolsInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"

IFXRESULT CIFXQueuedWriter::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_WriterInterface, static_cast<WriterInterface*>(this)},
                               {&IID_BaseInterface, static_cast<WriterInterface*>(this)}});
}

CIFXQueuedWriter::~CIFXQueuedWriter() {
    IFXRelease(m_queue);
    IFXRelease(m_coreServices);
}

IFXRESULT CIFXQueuedWriter::Initialize(CoreServicesInterface* coreServices) {
    if (m_coreServices)
        return IFX_E_ALREADY_INITIALIZED;
    if (!coreServices)
        return IFX_E_INVALID_POINTER;
    const IFXRESULT r = IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &m_queue);
    if (IFXFAILURE(r))
        return r;
    coreServices->Retain();
    m_coreServices = coreServices;
    return IFX_OK;
}

IFXRESULT CIFXQueuedWriter::TakeNextBlock(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    if (!m_queue)
        return IFX_E_NOT_INITIALIZED;
    const IFXRESULT r = m_queue->TakeNext(block);
    return r == IFX_W_LAST_BLOCK || r == IFX_E_QUEUE_EMPTY ? IFX_W_WRITER_LAST_BLOCK : r;
}

IFXRESULT CIFXQueuedWriter::CheckWrite(BaseInterface* object, const IFXString* name) const {
    if (!m_coreServices)
        return IFX_E_NOT_INITIALIZED;
    return object && name ? IFX_OK : IFX_E_INVALID_POINTER;
}

IFXRESULT CIFXQueuedWriter::NewStream(BitStreamInterface** stream) const {
    IFXRESULT r = IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, stream);
    LanguageToolsInterface* tools = nullptr;
    if (IFXSUCCESS(r) && IFXSUCCESS(m_coreServices->GetLanguageTools(IID_LanguageToolsInterface,
                                                                     reinterpret_cast<void**>(&tools)))) {
        r = (*stream)->SetStringConverter(tools);
        tools->Release();
    }
    if (IFXFAILURE(r))
        IFXRelease(*stream);
    return r;
}

IFXRESULT CIFXQueuedWriter::Queue(BitStreamInterface* stream, std::uint32_t type) {
    DataBlockInterface* block = nullptr;
    IFXRESULT r = stream->TakeDataBlock(&block);
    if (IFXSUCCESS(r))
        r = block->SetBlockType(type);
    if (IFXSUCCESS(r))
        r = block->SetPriority(0);
    if (IFXSUCCESS(r))
        r = m_queue->Add(block);
    IFXRelease(block);
    return r;
}

IFXRESULT CIFXQueuedWriter::GetSceneGraph(SceneGraphInterface** graph) const {
    return m_coreServices->GetSceneGraph(IID_SceneGraphInterface, reinterpret_cast<void**>(graph));
}

IFXRESULT CIFXQueuedWriter::NameOf(PaletteInterface* palette, BaseInterface* object, IFXString* name) {
    if (!object)
        return name->Assign("");
    std::uint32_t id = 0;
    const IFXRESULT r = palette->FindResource(object, &id);
    return IFXFAILURE(r) ? r : palette->GetName(id, name);
}

IFXRESULT CIFXQueuedWriter::NameAt(SceneGraphInterface* graph, std::uint32_t index, std::uint32_t id,
                                   IFXString* name) {
    PaletteInterface* palette = nullptr;
    IFXRESULT r = graph->GetPalette(index, &palette);
    if (IFXSUCCESS(r))
        r = palette->GetName(id, name);
    IFXRelease(palette);
    return r;
}
