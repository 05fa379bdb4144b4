#include "converters/w3d/writers/CIFXWriteManager.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/base/LanguageToolsInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/writers/WriterInterface.h"

namespace {

// Writer components by kind, in the manager's order.
const IFXGUID* WriterClass(int kind) {
    static const IFXGUID* const classes[] = {
        &CID_CIFXWriterMotion, &CID_CIFXWriterLight, &CID_CIFXWriterMaterial, &CID_CIFXWriterMisc,
        &CID_CIFXWriterModel,  &CID_CIFXWriterNode,  &CID_CIFXWriterShader,   &CID_CIFXWriterTexture};
    return classes[kind];
}

} // namespace

IFXRESULT CIFXWriteManager::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_WriteManagerInterface, static_cast<WriteManagerInterface*>(this)},
                               {&IID_BaseInterface, static_cast<WriteManagerInterface*>(this)}});
}

CIFXWriteManager::~CIFXWriteManager() {
    for (WriterInterface*& writer : m_writers)
        IFXRelease(writer);
    IFXRelease(m_coreServices);
}

IFXRESULT CIFXWriteManager::Initialize(CoreServicesInterface* coreServices) {
    if (m_coreServices)
        return IFX_E_ALREADY_INITIALIZED;
    if (!coreServices)
        return IFX_E_INVALID_POINTER;
    coreServices->Retain();
    m_coreServices = coreServices;
    for (int kind = 0; kind < kWriterCount; ++kind) {
        IFXRESULT r = IFXCreateComponent(*WriterClass(kind), IID_WriterInterface, &m_writers[kind]);
        if (IFXSUCCESS(r))
            r = m_writers[kind]->Initialize(coreServices);
        if (IFXFAILURE(r))
            return r;
    }
    return IFX_OK;
}

IFXRESULT CIFXWriteManager::SetQuality(std::uint32_t value, std::uint32_t which) {
    const std::pair<std::uint32_t, Writer> targets[] = {{kIFXQualityMotion, kMotion},
                                                        {kIFXQualityModel, kModel}};
    for (const auto& [bit, kind] : targets) {
        if (!(which & bit))
            continue;
        if (!m_writers[kind])
            return IFX_E_NOT_INITIALIZED;
        QualityInterface* quality = nullptr;
        IFXRESULT r = m_writers[kind]->GetInterface(IID_QualityInterface, reinterpret_cast<void**>(&quality));
        if (IFXSUCCESS(r))
            r = quality->SetQuality(value);
        IFXRelease(quality);
        if (IFXFAILURE(r))
            return r;
    }
    return IFX_OK;
}

IFXRESULT CIFXWriteManager::Write(WriteInterface* buffer, std::uint32_t flags) {
    if (!buffer)
        return IFX_E_INVALID_POINTER;
    if (!m_coreServices)
        return IFX_E_NOT_INITIALIZED;
    const IFXRESULT r = WriteWithScene(buffer, flags);
    IFXRelease(m_queue);
    IFXRelease(m_blockWriter);
    IFXRelease(m_sceneGraph);
    return r;
}

IFXRESULT CIFXWriteManager::WriteWithScene(WriteInterface* buffer, std::uint32_t flags) {
    IFXRESULT r =
        m_coreServices->GetSceneGraph(IID_SceneGraphInterface, reinterpret_cast<void**>(&m_sceneGraph));
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXBlockWriter, IID_BlockWriterInterface, &m_blockWriter);
    if (IFXSUCCESS(r))
        r = m_blockWriter->Open(buffer);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXBlockPriorityQueue, IID_BlockQueueInterface, &m_queue);
    if (IFXFAILURE(r))
        return r;

    const struct {
        std::uint32_t flag;
        std::uint32_t palette;
        Writer writer;
    } walks[] = {
        {kIFXWriteMaterials, kIFXMaterialPalette, kMaterial},
        {kIFXWriteTextures, kIFXTexturePalette, kTexture},
        {kIFXWriteShaders, kIFXShaderPalette, kShader},
        {kIFXWriteMotions, kIFXMotionPalette, kMotion},
        {kIFXWriteLights, kIFXLightPalette, kLight},
        {kIFXWriteModels, kIFXModelPalette, kModel},
        {kIFXWriteNodes, kIFXNodePalette, kNode},
    };
    for (const auto& walk : walks) {
        if (!(flags & walk.flag))
            continue;
        // A failing model walk fails the write too: reporting success would
        // hide the models that were lost.
        r = WalkPalette(walk.palette, walk.writer);
        if (IFXFAILURE(r))
            return r;
    }

    r = AddLanguageBlock();
    if (IFXFAILURE(r))
        return r;

    bool done = false;
    for (Writer writer : {kNode, kLight, kMaterial, kShader}) {
        r = MoveBlocks(writer, nullptr);
        if (IFXFAILURE(r))
            return r;
    }
    bool finished[3] = {false, false, false};
    const Writer turns[3] = {kModel, kTexture, kMotion};
    while (!(finished[0] && finished[1] && finished[2])) {
        for (int k = 0; k < 3; ++k) {
            if (finished[k])
                continue;
            r = MoveBlocks(turns[k], &done);
            if (IFXFAILURE(r))
                return r;
            finished[k] = done;
        }
    }
    r = MoveBlocks(kMisc, nullptr);
    if (IFXFAILURE(r))
        return r;

    for (;;) {
        DataBlockInterface* block = nullptr;
        r = m_queue->TakeNext(&block);
        if (r == IFX_E_QUEUE_EMPTY)
            return IFX_OK;
        if (IFXFAILURE(r))
            return r;
        const IFXRESULT written = m_blockWriter->WriteBlock(block);
        IFXRelease(block);
        if (IFXFAILURE(written))
            return written;
        if (r == IFX_W_LAST_BLOCK)
            return IFX_OK;
    }
}

IFXRESULT CIFXWriteManager::WalkPalette(std::uint32_t index, Writer writer) {
    if (!m_writers[writer])
        return IFX_E_NOT_INITIALIZED;
    PaletteInterface* palette = nullptr;
    IFXRESULT r = m_sceneGraph->GetPalette(index, &palette);
    if (IFXFAILURE(r))
        return r;
    std::uint32_t id = 0;
    r = palette->First(&id);
    while (IFXSUCCESS(r)) {
        if (id != 0) {
            IFXString name;
            BaseInterface* resource = nullptr;
            r = palette->GetName(id, &name);
            if (IFXSUCCESS(r))
                r = palette->GetResource(id, &resource);
            SceneElementInterface* element = nullptr;
            if (IFXSUCCESS(r))
                r = resource->GetInterface(IID_SceneElementInterface, reinterpret_cast<void**>(&element));
            std::uint32_t current = 0;
            if (IFXSUCCESS(r))
                r = element->HasCurrentStamp(&current);
            if (IFXSUCCESS(r) && current == 1)
                r = m_writers[writer]->Write(resource, &name);
            IFXRelease(element);
            IFXRelease(resource);
            if (r == IFX_E_PALETTE_EMPTY_ENTRY)
                r = IFX_OK;
            if (IFXFAILURE(r))
                break;
        }
        r = palette->Next(&id);
    }
    palette->Release();
    return r == IFX_E_PALETTE_END ? IFX_OK : r;
}

IFXRESULT CIFXWriteManager::AddLanguageBlock() {
    LanguageToolsInterface* tools = nullptr;
    IFXRESULT r =
        m_coreServices->GetLanguageTools(IID_LanguageToolsInterface, reinterpret_cast<void**>(&tools));
    IFXLanguageRecord record;
    if (IFXSUCCESS(r))
        r = tools->GetSystemLanguage(&record);
    IFXRelease(tools);
    BitStreamInterface* stream = nullptr;
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &stream);
    if (IFXSUCCESS(r))
        r = stream->PutU8(record.kind);
    if (IFXSUCCESS(r))
        r = stream->PutU16(record.value);
    DataBlockInterface* block = nullptr;
    if (IFXSUCCESS(r))
        r = stream->TakeDataBlock(&block);
    IFXRelease(stream);
    if (IFXSUCCESS(r))
        r = block->SetBlockType(kLanguageBlock);
    if (IFXSUCCESS(r))
        r = block->SetPriority(0);
    if (IFXSUCCESS(r))
        r = m_queue->Add(block);
    IFXRelease(block);
    return r;
}

// Moves the writer's blocks into the queue: all of them, or with done given
// one block per call, done set once the writer has given its last.
IFXRESULT CIFXWriteManager::MoveBlocks(Writer writer, bool* done) {
    if (!m_writers[writer])
        return IFX_E_NOT_INITIALIZED;
    for (;;) {
        DataBlockInterface* block = nullptr;
        const IFXRESULT r = m_writers[writer]->TakeNextBlock(&block);
        if (IFXFAILURE(r)) {
            IFXRelease(block);
            return r;
        }
        IFXRESULT added = IFX_OK;
        if (block)
            added = m_queue->Add(block);
        IFXRelease(block);
        if (IFXFAILURE(added))
            return added;
        const bool last = r == IFX_W_WRITER_LAST_BLOCK;
        if (done) {
            *done = last;
            return IFX_OK;
        }
        if (last)
            return IFX_OK;
    }
}
