/*
 * Turns a byte string into a queue of texture blocks, runs the image tools' decoder on the queue
 * and reads back the picture. The core services are made once and shared by later calls, while the
 * tools, queue and blocks are made and released within one call. Cutting up the input ends when
 * fewer than three bytes remain, and decoding starts only after that. A false result covers a
 * failed setup as well as blocks that did not decode.
 */
#include "converters/w3d/fuzz/W3dDecompressFuzzEntry.h"

#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXImageDescription.h"
#include "converters/w3d/core/ImageToolsInterface.h"

#include <cstdlib>
#include <cstring>

namespace {

// One set of core services for the whole run; it stays reachable.
CoreServicesInterface* Core() {
    static CoreServicesInterface* core = [] {
        CoreServicesInterface* made = nullptr;
        if (IFXSUCCESS(IFXCreateComponent(CID_CIFXCoreServices, IID_CoreServicesInterface, &made)))
            made->StartUp();
        return made;
    }();
    return core;
}

} // namespace

bool W3dFuzzDecompress(const std::uint8_t* data, std::size_t size) {
    CoreServicesInterface* core = Core();
    if (!core)
        return false;
    ImageToolsInterface* tools = nullptr;
    BlockQueueInterface* queue = nullptr;
    if (IFXFAILURE(core->GetImageTools(IID_ImageToolsInterface, reinterpret_cast<void**>(&tools))) ||
        IFXFAILURE(IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &queue))) {
        IFXRelease(tools);
        return false;
    }
    std::size_t at = 0;
    while (at + 3 <= size) {
        const std::uint32_t type = data[at] == 0 ? kIFXTextureDeclarationBlock : kIFXTextureContinuationBlock;
        // Low byte first: 0x34 then 0x12 gives 0x1234, or 4660. A length past the end of the input
        // is cut to what remains, so a truncated last block is still queued.
        std::size_t length = data[at + 1] | (data[at + 2] << 8);
        at += 3;
        if (length > size - at)
            length = size - at;
        DataBlockInterface* block = nullptr;
        std::uint8_t* bytes = nullptr;
        if (IFXSUCCESS(IFXCreateComponent(CID_CIFXDataBlock, IID_DataBlockInterface, &block)) &&
            IFXSUCCESS(block->SetSize(static_cast<std::uint32_t>(length))) &&
            IFXSUCCESS(block->GetData(&bytes))) {
            if (length)
                std::memcpy(bytes, data + at, length);
            block->SetBlockType(type);
            queue->Add(block);
        }
        // Reached whether or not the block was queued: a failed step drops that block alone, and
        // the loop goes on behind its bytes.
        IFXRelease(block);
        at += length;
    }
    IFXImageDescription description;
    std::uint8_t* pixels = nullptr;
    const bool decoded = IFXSUCCESS(tools->Decompress(queue, &description, &pixels));
    // Touch every byte handed back, so a short buffer shows under the sanitizers.
    volatile std::uint32_t sum = 0;
    for (std::uint32_t i = 0; decoded && i < description.size; ++i)
        sum = sum + pixels[i];
    std::free(pixels);
    queue->Release();
    tools->Release();
    return decoded;
}
