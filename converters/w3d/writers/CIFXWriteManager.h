// Turns a whole scene into the blocks of a ".w3d" file: each stamped palette
// entry goes to the writer of its kind, their blocks are gathered in a fixed
// order and laid into the file by priority.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/writers/WriteManagerInterface.h"

class BlockQueueInterface;
class SceneGraphInterface;
class PaletteInterface;
class WriterInterface;

class CIFXWriteManager : public IFXComponentT<WriteManagerInterface> {
public:
    static constexpr std::uint32_t kLanguageBlock = 0xFFFFFF02u;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Initialize(CoreServicesInterface* coreServices) override;
    IFXRESULT Write(WriteInterface* buffer, std::uint32_t flags) override;
    IFXRESULT SetQuality(std::uint32_t value, std::uint32_t which) override;

protected:
    ~CIFXWriteManager() override;

private:
    enum Writer { kMotion, kLight, kMaterial, kMisc, kModel, kNode, kShader, kTexture, kWriterCount };

    IFXRESULT WriteWithScene(WriteInterface* buffer, std::uint32_t flags);
    IFXRESULT WalkPalette(std::uint32_t palette, Writer writer);
    IFXRESULT AddLanguageBlock();
    IFXRESULT MoveBlocks(Writer writer, bool* done);

    CoreServicesInterface* m_coreServices = nullptr;
    WriterInterface* m_writers[kWriterCount] = {};
    SceneGraphInterface* m_sceneGraph = nullptr;
    BlockWriterInterface* m_blockWriter = nullptr;
    BlockQueueInterface* m_queue = nullptr;
};
