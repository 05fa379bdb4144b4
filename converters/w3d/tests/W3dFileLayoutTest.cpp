/*
 * Drives the block writer and the priority queue that feeds it, and compares the bytes that come
 * out with a layout spelled out in full or with a walk over the blocks. Block and LanguageBlock
 * make data blocks; WriteQueue adds them to a queue, drains it into a writer opened on an Output
 * and returns the bytes. A writer has to be opened before it takes a block, and a queue is filled
 * first and drained after. The refusal tests break that order or pass null and expect a particular
 * code. References are counted by hand, so a pointer that a call gives out has to be released.
 */
#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/LanguageToolsInterface.h"
#include "converters/w3d/stream/WriteInterface.h"
#include "converters/w3d/writers/WriteManagerInterface.h"

#include "converters/w3d/tests/W3dTestDecoder.h"

#include <gtest/gtest.h>

namespace {

using B = std::vector<std::uint8_t>;

// Everything the block writer lays out, kept in a data block through its write face.
struct Output {
    // Both pointers lead to the same component: what the writer puts in through write is read back
    // through block. Each is a reference of its own, so the destructor releases both.
    Output() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXDataBlock, IID_DataBlockInterface, &block), IFX_OK);
        block->GetInterface(IID_WriteInterface, reinterpret_cast<void**>(&write));
    }
    ~Output() {
        write->Release();
        block->Release();
    }
    B Bytes() const {
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        block->GetSize(&size);
        block->GetData(&data);
        return B(data, data + size);
    }
    DataBlockInterface* block = nullptr;
    WriteInterface* write = nullptr;
};

// The caller owns the one reference returned. Empty data skips the write, since data() of an empty
// vector may be null, and leaves a block of size zero that still has its type and priority.
DataBlockInterface* Block(std::uint32_t type, std::uint32_t priority, const B& data) {
    DataBlockInterface* block = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXDataBlock, IID_DataBlockInterface, &block), IFX_OK);
    WriteInterface* w = nullptr;
    block->GetInterface(IID_WriteInterface, reinterpret_cast<void**>(&w));
    if (!data.empty())
        w->WriteBytes(data.data(), 0, static_cast<std::uint32_t>(data.size()));
    w->Release();
    block->SetBlockType(type);
    block->SetPriority(priority);
    return block;
}

// The language block as the write manager builds it.
DataBlockInterface* LanguageBlock() {
    LanguageToolsInterface* tools = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXMoaLanguageTools, IID_LanguageToolsInterface, &tools), IFX_OK);
    IFXLanguageRecord record;
    tools->GetSystemLanguage(&record);
    tools->Release();
    BitStreamInterface* s = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &s), IFX_OK);
    s->PutU8(record.kind);
    // One byte and then two make three: kind 0 and value 1033 (0x0409) come out as 00 09 04, low
    // byte first.
    s->PutU16(record.value);
    DataBlockInterface* block = nullptr;
    // The block holds a reference of its own, so it outlives the stream released next.
    s->TakeDataBlock(&block);
    s->Release();
    block->SetBlockType(0xFFFFFF02u);
    block->SetPriority(0);
    return block;
}

// Drains a priority queue through a block writer into the output.
B WriteQueue(const std::vector<DataBlockInterface*>& blocks) {
    // Takes over the callers' references: each block is released once the queue has it, so a
    // pointer passed in must not be used afterwards.
    Output out;
    BlockWriterInterface* writer = nullptr;
    BlockQueueInterface* queue = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXBlockWriter, IID_BlockWriterInterface, &writer), IFX_OK);
    EXPECT_EQ(IFXCreateComponent(CID_CIFXBlockPriorityQueue, IID_BlockQueueInterface, &queue), IFX_OK);
    EXPECT_EQ(writer->Open(out.write), IFX_OK);
    for (DataBlockInterface* b : blocks) {
        EXPECT_EQ(queue->Add(b), IFX_OK);
        b->Release();
    }
    for (;;) {
        DataBlockInterface* b = nullptr;
        const IFXRESULT r = queue->TakeNext(&b);
        // The loop can end in two ways. An empty queue gives no block, so there is nothing to
        // write or release; IFX_W_LAST_BLOCK comes with a block, which has to be written before
        // the loop is left.
        if (r == IFX_E_QUEUE_EMPTY)
            break;
        // Warnings are not negative, so this lets IFX_W_LAST_BLOCK through and fails on errors.
        EXPECT_GE(r, 0);
        EXPECT_EQ(writer->WriteBlock(b), IFX_OK);
        b->Release();
        if (r == IFX_W_LAST_BLOCK)
            break;
    }
    queue->Release();
    writer->Release();
    return out.Bytes();
}

TEST(W3dFileLayout, EmptySceneIsFortyBytes) {
    // Header, the priority change to 0 and the language block (kind 0, 1033,
    // three bytes padded to four).
    const B expected = {
        0x49, 0x46, 0x58, 0x00, 8, 0, 0, 0, 17,   0,    0,    0,    40, 0, 0, 0, // header, file size 40
        0x01, 0xFF, 0xFF, 0xFF, 4, 0, 0, 0, 0,    0,    0,    0,                 // priority 0
        0x02, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 0x00, 0x09, 0x04, 0x00,              // language, padded
    };
    // The sizes add up as 16 bytes of header, 12 of priority change and 12 of language block, 40
    // in all. The language block states its size as 3 although four bytes follow.
    const B file = WriteQueue({LanguageBlock()});
    EXPECT_EQ(file, expected);

    std::vector<w3dtest::Block> blocks;
    std::string why;
    ASSERT_TRUE(w3dtest::WalkFile(file, blocks, why)) << why;
    // The walk does not list the header, so block 0 is the priority change and block 1 the
    // language.
    ASSERT_EQ(blocks.size(), 2u);
    w3dtest::BitReader language(blocks[1].data);
    EXPECT_EQ(language.U8(), 0u);
    EXPECT_EQ(language.U16(), 1033u);
}

TEST(W3dFileLayout, BlocksComeOutByPriorityInTheirOrderOfAddition) {
    // Five blocks go in with priorities 256, 0, 512, 256, 0. Eight come out, because a priority
    // change precedes each of the three groups.
    const B file = WriteQueue({Block(0xFFFFFF10u, 256, {1}), Block(0xFFFFFF20u, 0, {2, 2}),
                               Block(0xFFFFFF21u, 512, {3, 3, 3, 3, 3}), Block(0xFFFFFF32u, 256, {}),
                               Block(0xFFFFFF50u, 0, {5, 5, 5, 5})});
    std::vector<w3dtest::Block> blocks;
    std::string why;
    ASSERT_TRUE(w3dtest::WalkFile(file, blocks, why)) << why;
    const std::uint32_t change = 0xFFFFFF01u;
    const std::vector<std::uint32_t> types = {change,      0xFFFFFF20u, 0xFFFFFF50u, change,
                                              0xFFFFFF10u, 0xFFFFFF32u, change,      0xFFFFFF21u};
    ASSERT_EQ(blocks.size(), types.size());
    std::vector<std::uint32_t> priorities;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].type, types[i]) << i;
        // Data of 1, 2 and 5 bytes would push the following block off a multiple of four if it
        // were not padded.
        EXPECT_EQ(blocks[i].offset % 4, 0u);
        if (blocks[i].type == change)
            priorities.push_back(w3dtest::BitReader(blocks[i].data).U32());
    }
    EXPECT_EQ(priorities, (std::vector<std::uint32_t>{0, 256, 512}));
    // Data sizes never count the padding.
    EXPECT_EQ(blocks[7].data, (B{3, 3, 3, 3, 3}));
    EXPECT_EQ(blocks[5].data, B{});
}

TEST(W3dFileLayout, WriterAndQueueRefusals) {
    BlockWriterInterface* writer = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXBlockWriter, IID_BlockWriterInterface, &writer), IFX_OK);
    DataBlockInterface* b = Block(1, 0, {1});
    EXPECT_EQ(writer->WriteBlock(b), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(writer->Open(nullptr), IFX_E_INVALID_POINTER);
    Output out;
    EXPECT_EQ(writer->Open(out.write), IFX_OK);
    EXPECT_EQ(writer->Open(out.write), IFX_E_ALREADY_INITIALIZED);
    EXPECT_EQ(writer->WriteBlock(nullptr), IFX_E_INVALID_POINTER);
    writer->Release();

    BlockQueueInterface* queue = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXBlockPriorityQueue, IID_BlockQueueInterface, &queue), IFX_OK);
    BlockQueueInterface* clone = nullptr;
    EXPECT_EQ(queue->Clone(&clone), IFX_E_UNSUPPORTED);
    // Starts as a non-null value so that the null check below proves TakeNext cleared it.
    DataBlockInterface* taken = reinterpret_cast<DataBlockInterface*>(0x1);
    EXPECT_EQ(queue->TakeNext(&taken), IFX_E_QUEUE_EMPTY);
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(queue->Add(b), IFX_OK);
    // One added block takes two calls to drain, as the change to its priority is handed out first,
    // even for priority 0.
    EXPECT_EQ(queue->TakeNext(&taken), IFX_OK); // the priority change
    taken->Release();
    // Once draining has begun the queue takes no more blocks.
    EXPECT_EQ(queue->Add(b), IFX_E_UNDEFINED);
    EXPECT_EQ(queue->TakeNext(&taken), IFX_W_LAST_BLOCK);
    // The very block that was added comes back, with a reference for the taker to release besides
    // the one b still holds.
    EXPECT_EQ(taken, b);
    taken->Release();
    queue->Release();
    b->Release();
}

TEST(W3dFileLayout, WriteManagerRefusesWhatItCannotDo) {
    WriteManagerInterface* manager = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXWriteManager, IID_WriteManagerInterface, &manager), IFX_OK);
    Output out;
    // The manager is not initialized yet, so this also fixes the order of the checks: a null
    // pointer is reported before the missing initialization.
    EXPECT_EQ(manager->Write(nullptr, kIFXWriteAll), IFX_E_INVALID_POINTER);
    EXPECT_EQ(manager->Write(out.write, kIFXWriteAll), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(manager->Initialize(nullptr), IFX_E_INVALID_POINTER);
    // The refused Initialize above has left the manager uninitialized.
    EXPECT_EQ(manager->SetQuality(1000, kIFXQualityModel), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(manager->Release(), 0u);
}

} // namespace
