/*
 * The bit stream is checked in three ways: against literal bytes, by the results its calls return,
 * and by reading random sequences back with both its own reader and the separate
 * w3dtest::BitReader. Values must be read in the order and with the contexts they were written
 * with, because adaptive contexts change with use. The remaining tests cover the data block's size
 * and capacity rules and the order and ownership in the block queue.
 */
#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/stream/ReadInterface.h"
#include "converters/w3d/stream/WriteInterface.h"

#include "converters/w3d/tests/W3dTestDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <variant>

namespace {

// The caller owns the stream and has to release it.
BitStreamInterface* NewStream() {
    BitStreamInterface* s = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &s), IFX_OK);
    return s;
}

// Copies the data, so the result stays valid after the block is released or grows. An empty block
// gives an empty vector.
std::vector<std::uint8_t> Bytes(DataBlockInterface* block) {
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    block->GetSize(&size);
    block->GetData(&data);
    return std::vector<std::uint8_t>(data, data + size);
}

// The bytes of everything the function writes into a new stream.
std::vector<std::uint8_t> Written(const std::function<void(BitStreamInterface*)>& write) {
    BitStreamInterface* s = NewStream();
    write(s);
    DataBlockInterface* block = nullptr;
    EXPECT_EQ(s->TakeDataBlock(&block), IFX_OK);
    // Copied before the release, which may free the block's buffer.
    std::vector<std::uint8_t> bytes = Bytes(block);
    block->Release();
    s->Release();
    return bytes;
}

using B = std::vector<std::uint8_t>;

TEST(W3dBitStream, ExactBytes) {
    const struct {
        const char* what;
        std::function<void(BitStreamInterface*)> write;
        B bytes;
    } cases[] = {
        {"U8", [](auto* s) { s->PutU8(0x41); }, {0x41}},
        {"U32", [](auto* s) { s->PutU32(0x11); }, {0x11, 0, 0, 0}},
        {"U16 0xFFFF", [](auto* s) { s->PutU16(0xFFFF); }, {0xFF, 0xFF}},
        {"I32 and F32",
         [](auto* s) {
             // Multi-byte values go out lowest byte first: -2 is 0xFFFFFFFE, and 1.0f has the bits
             // 0x3F800000.
             s->PutI32(-2);
             s->PutF32(1.0f);
         },
         {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F}},
        {"raw context 0", [](auto* s) { s->PutCompressedU32(0, 0x01020304); }, {4, 3, 2, 1}},
        {"raw context 17407", [](auto* s) { s->PutCompressedU32(17407, 0x01020304); }, {4, 3, 2, 1}},
        // Range 1 escapes every value and the escape costs nothing.
        {"static 1025", [](auto* s) { s->PutCompressedU32(1025, 7); }, {7, 0, 0, 0}},
        // Range 2 carries only 0, at one bit; a nibble is the smallest step.
        {"static 1026 value 0", [](auto* s) { s->PutCompressedU32(1026, 0); }, {0x01}},
        {"12 bits take 2 bytes",
         [](auto* s) {
             // Eight raw bits and one 4-bit step make 12 bits, and the block is filled up with
             // zeros to two whole bytes.
             s->PutU8(0xAB);
             s->PutCompressedU32(1026, 0);
         },
         {0xAB, 0x01}},
        // In a fresh adaptive context the first value escapes for free.
        {"first use escapes", [](auto* s) { s->PutCompressedU32(5, 1000); }, {0xE8, 0x03, 0, 0}},
        {"string", [](auto* s) { s->PutString(IFXString("ab")); }, {2, 0, 'a', 'b'}},
        {"empty string", [](auto* s) { s->PutString(IFXString("")); }, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.write), c.bytes) << c.what;

    BitStreamInterface* s = NewStream();
    // A string that was never assigned differs from an empty one: the empty one above writes a
    // length of 0, this one is refused.
    EXPECT_EQ(s->PutString(IFXString()), IFX_E_NOT_INITIALIZED); // never assigned
    EXPECT_EQ(s->TakeDataBlock(nullptr), IFX_E_INVALID_POINTER);
    s->Release();
}

TEST(W3dBitStream, EscapesAndCodedValues) {
    BitStreamInterface* s = NewStream();
    // The first 1000 is unknown to context 5 and escapes, which also adds it to the histogram, so
    // the same call then succeeds without the warning.
    EXPECT_EQ(s->PutCompressedU32(5, 1000), IFX_W_ESCAPE);
    EXPECT_EQ(s->PutCompressedU32(5, 1000), IFX_OK); // now coded from the histogram
    // Static range 2 has room for 0 only, so the value 1 has to escape.
    EXPECT_EQ(s->PutCompressedU32(1026, 1), IFX_W_ESCAPE);
    EXPECT_EQ(s->PutCompressedU16(9, 0xFFFF), IFX_W_ESCAPE);
    EXPECT_EQ(s->PutCompressedU16(9, 0xFFFF), IFX_W_ESCAPE); // its symbol 65536 is never counted
    // 0x1FF is cut to 0xFF before it is counted, which is why 0xFF is found as a known value in
    // the next call.
    EXPECT_EQ(s->PutCompressedU8(10, 0x1FF), IFX_W_ESCAPE);  // only the low 8 bits go
    EXPECT_EQ(s->PutCompressedU8(10, 0xFF), IFX_OK);
    s->Release();

    // After one compressed symbol that leaves the coder busy, raw bytes are
    // coded too: the byte no longer stands in the block as itself.
    const B plain = Written([](auto* t) { t->PutU8(0x41); });
    const B coded = Written([](auto* t) {
        t->PutCompressedU32(1027, 0);
        t->PutU8(0x41);
        t->PutU32(0);
    });
    EXPECT_EQ(plain, B{0x41});
    // The compressed value must be decoded first, because the state it leaves behind decides how
    // the raw byte after it was stored.
    w3dtest::BitReader r(coded);
    EXPECT_EQ(r.Compressed(1027, 4), 0u);
    EXPECT_EQ(r.U8(), 0x41u);
}

TEST(W3dBitStream, RescaleAt8191DropsCountsOfOne) {
    // Each escape raises the total by two (the escape and the value), each
    // coded value by one: after 42 and 7 escape once the total is 5.
    const auto start = [](BitStreamInterface* s) {
        // A fresh context starts with a total of 1, for the escape itself. The two escapes bring
        // it to 1 + 2 + 2 = 5: escape 3, 42 once, 7 once.
        EXPECT_EQ(s->PutCompressedU32(3, 42), IFX_W_ESCAPE);
        EXPECT_EQ(s->PutCompressedU32(3, 7), IFX_W_ESCAPE);
    };
    BitStreamInterface* s = NewStream();
    start(s);
    // 5 + 8186 = 8191, the total at which the next update rescales.
    for (int i = 0; i < 8186; ++i)
        ASSERT_EQ(s->PutCompressedU32(3, 7), IFX_OK);
    // Total 8191: 42 is still coded, and its own update halves the counts
    // first (42 drops to 0, then counts 1 again).
    EXPECT_EQ(s->PutCompressedU32(3, 42), IFX_OK);
    // Coded thanks to the single count that the previous call put back after the halving.
    EXPECT_EQ(s->PutCompressedU32(3, 42), IFX_OK);
    s->Release();

    BitStreamInterface* t = NewStream();
    start(t);
    // One round more than above: the 8187th update finds the total at 8191 and halves the counts,
    // and the 1 of 42 becomes 0.
    for (int i = 0; i < 8187; ++i)
        ASSERT_EQ(t->PutCompressedU32(3, 7), IFX_OK);
    // The last update halved the counts: 42, counted once, escapes again.
    EXPECT_EQ(t->PutCompressedU32(3, 42), IFX_W_ESCAPE);
    t->Release();
}

// One value of a random sequence and how it was written.
struct Op {
    // RandomOps picks a kind with rng() % 8, so that number has to match the count of enumerators
    // here.
    enum Kind { U8, U16, U32, F32, Str, C32, C16, C8 } kind;
    std::uint32_t context;
    // Full 32 bits for each kind; narrower writes keep the low part, and F32 takes these bits as a
    // float's pattern.
    std::uint32_t value;
    std::string text;
};

// A seed repeats its sequence within one standard library. The output of mt19937 is fixed by the
// standard, but that of uniform_int_distribution is not, so another library may give other values.
std::vector<Op> RandomOps(unsigned seed, int count) {
    std::mt19937 rng(seed);
    std::vector<Op> ops;
    // A few values recur, so adaptive contexts code more than escapes.
    std::uniform_int_distribution<std::uint32_t> small(0, 12);
    for (int i = 0; i < count; ++i) {
        Op op{static_cast<Op::Kind>(rng() % 8), 0, 0, {}};
        const std::uint32_t pick = rng() % 4;
        // One value in four uses the full range, one in four is all ones, and the other half falls
        // between 0 and 12.
        op.value = pick == 0 ? static_cast<std::uint32_t>(rng()) : pick == 1 ? 0xFFFFFFFFu : small(rng);
        switch (rng() % 3) {
        case 0:
            op.context = 1 + rng() % 1024; // adaptive
            break;
        case 1:
            // This spans 1025 to 17406; contexts 0 and from 17407 up are stored raw.
            op.context = 1025 + rng() % 16382; // static
            break;
        default:
            op.context = rng() % 2 ? 0 : 17407 + rng() % 1000; // raw
        }
        // Half of the operations give up the context chosen above for one of 1 to 4, so these
        // gather enough repeats to code values.
        if (rng() % 2)
            op.context = 1 + rng() % 4; // keep a few adaptive contexts busy
        // Up to five characters, none of them 0, since the text is later passed as a C string and
        // would end there.
        if (op.kind == Op::Str)
            for (std::uint32_t k = rng() % 6; k > 0; --k)
                op.text += static_cast<char>(1 + rng() % 255);
        ops.push_back(op);
    }
    return ops;
}

TEST(W3dBitStream, RandomSequencesReadBackWithBothDecoders) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const std::vector<Op> ops = RandomOps(seed, 300);
        BitStreamInterface* w = NewStream();
        for (const Op& op : ops) {
            IFXRESULT r = IFX_OK;
            switch (op.kind) {
            case Op::U8:
                r = w->PutU8(op.value);
                break;
            case Op::U16:
                r = w->PutU16(op.value);
                break;
            case Op::U32:
                r = w->PutU32(op.value);
                break;
            case Op::F32: {
                float f;
                // Copying the bits allows patterns that are NaN. For the same reason the read side
                // compares bits, as a NaN is not equal to itself.
                std::memcpy(&f, &op.value, 4);
                r = w->PutF32(f);
                break;
            }
            case Op::Str:
                r = w->PutString(IFXString(op.text.c_str()));
                break;
            case Op::C32:
                r = w->PutCompressedU32(op.context, op.value);
                break;
            case Op::C16:
                r = w->PutCompressedU16(op.context, op.value);
                break;
            case Op::C8:
                r = w->PutCompressedU8(op.context, op.value);
                break;
            }
            // An escape is a warning and not negative, so only real failures stop the test.
            ASSERT_GE(r, 0);
        }
        // A known last value, read back after the loop to show that both decoders are still in
        // step at the end.
        ASSERT_EQ(w->PutU32(0), IFX_OK);
        DataBlockInterface* block = nullptr;
        ASSERT_EQ(w->TakeDataBlock(&block), IFX_OK);
        w->Release();

        // The two decoders work on the same bytes: this one on a copy, the stream's own reader on
        // the block.
        w3dtest::BitReader test(Bytes(block));
        BitStreamInterface* own = NewStream();
        ASSERT_EQ(own->SetDataBlock(block), IFX_OK);
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const Op& op = ops[i];
            SCOPED_TRACE(i);
            // The cases for narrow kinds mask expected, as only the low bits were written:
            // 0xFFFFFFFF comes back from a U8 as 0xFF.
            std::uint32_t expected = op.value, a = 0, b = 0;
            switch (op.kind) {
            case Op::U8: {
                std::uint8_t v;
                own->GetU8(&v);
                a = v, b = test.U8(), expected &= 0xFF;
                break;
            }
            case Op::U16: {
                std::uint16_t v;
                own->GetU16(&v);
                a = v, b = test.U16(), expected &= 0xFFFF;
                break;
            }
            case Op::U32:
                own->GetU32(&a);
                b = test.U32();
                break;
            case Op::F32: {
                float f;
                own->GetF32(&f);
                std::memcpy(&a, &f, 4);
                b = test.U32();
                break;
            }
            case Op::Str: {
                IFXString s;
                ASSERT_GE(own->GetString(&s), 0);
                EXPECT_EQ(std::string(s.Raw()), op.text);
                EXPECT_EQ(test.String(), op.text);
                // Continues the loop over the operations, skipping the number comparison below,
                // which does not apply to text.
                continue;
            }
            case Op::C32:
                own->GetCompressedU32(op.context, &a);
                b = test.Compressed(op.context, 4);
                break;
            case Op::C16: {
                std::uint16_t v;
                own->GetCompressedU16(op.context, &v);
                a = v, b = test.Compressed(op.context, 2), expected &= 0xFFFF;
                break;
            }
            case Op::C8: {
                std::uint8_t v;
                own->GetCompressedU8(op.context, &v);
                a = v, b = test.Compressed(op.context, 1), expected &= 0xFF;
                break;
            }
            }
            // A mismatch ends the test at once, because the values after it depend on the
            // decoder's state and would fail as well.
            ASSERT_EQ(a, expected);
            ASSERT_EQ(b, expected);
        }
        // Starts at 1 so that a read which leaves it untouched does not pass for the expected 0.
        std::uint32_t last = 1;
        own->GetU32(&last);
        EXPECT_EQ(last, 0u);
        EXPECT_EQ(test.U32(), 0u);
        own->Release();
        block->Release();
    }
}

TEST(W3dDataBlock, SizesReadsAndWrites) {
    DataBlockInterface* block = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXDataBlock, IID_DataBlockInterface, &block), IFX_OK);
    EXPECT_EQ(block->GetPriority(), 256u);
    // A non-null start value shows that GetData really stores null.
    std::uint8_t* data = reinterpret_cast<std::uint8_t*>(0x1);
    EXPECT_EQ(block->GetData(&data), IFX_OK);
    EXPECT_EQ(data, nullptr); // no buffer before the first size

    ASSERT_EQ(block->SetSize(3), IFX_OK);
    // The pointer is fetched after SetSize, since growing may move the buffer.
    block->GetData(&data);
    data[0] = 7, data[1] = 8, data[2] = 9;
    ASSERT_EQ(block->SetSize(6), IFX_OK); // grows, keeps, zeroes the rest
    EXPECT_EQ(Bytes(block), (B{7, 8, 9, 0, 0, 0}));
    // Reduces the size only; the capacity stays 6 and the 9 stays in the buffer.
    ASSERT_EQ(block->SetSize(2), IFX_OK);
    EXPECT_EQ(Bytes(block), (B{7, 8}));

    ReadInterface* read = nullptr;
    WriteInterface* write = nullptr;
    ASSERT_EQ(block->GetInterface(IID_ReadInterface, reinterpret_cast<void**>(&read)), IFX_OK);
    ASSERT_EQ(block->GetInterface(IID_WriteInterface, reinterpret_cast<void**>(&write)), IFX_OK);
    const std::uint8_t bytes[3] = {1, 2, 3};
    // The write ends at 13, beyond the capacity of 6. The size rises from 2 to 13, which brings
    // the old 9 back into view, and the gap up to position 10 reads as zeros.
    EXPECT_EQ(write->WriteBytes(bytes, 10, 3), IFX_OK); // past the capacity: grows
    EXPECT_EQ(Bytes(block), (B{7, 8, 9, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3}));
    std::uint8_t out[4] = {0, 0, 0, 0};
    EXPECT_EQ(read->ReadBytes(out, 10, 3), IFX_OK);
    EXPECT_EQ(out[2], 3);
    // 11 + 3 = 14 is one past the 13 bytes of data.
    EXPECT_EQ(read->ReadBytes(out, 11, 3), IFX_W_READ_BEYOND_DATA);
    std::uint32_t unused = 0;
    EXPECT_EQ(read->QueryUnsupported(&unused), IFX_E_UNSUPPORTED);
    EXPECT_EQ(read->QueryUnsupported(nullptr), IFX_E_INVALID_POINTER);
    read->Release();
    write->Release();
    // Each GetInterface call added a reference that was released above, so this last one brings
    // the count to 0.
    EXPECT_EQ(block->Release(), 0u);
}

// The caller owns the block. The default priority equals the one a new block already has.
DataBlockInterface* NewBlock(std::uint32_t type, std::uint32_t priority = 256) {
    DataBlockInterface* block = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXDataBlock, IID_DataBlockInterface, &block), IFX_OK);
    block->SetBlockType(type);
    block->SetPriority(priority);
    return block;
}

TEST(W3dBlockQueue, FirstInFirstOutAndClones) {
    BlockQueueInterface* queue = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &queue), IFX_OK);
    DataBlockInterface* out = reinterpret_cast<DataBlockInterface*>(0x1);
    EXPECT_EQ(queue->TakeNext(&out), IFX_E_QUEUE_EMPTY);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(queue->Add(nullptr), IFX_E_INVALID_POINTER);
    // 25 blocks exceed the first room of 10, so the list has to move its storage once while
    // filling.
    for (std::uint32_t type = 1; type <= 25; ++type) {
        DataBlockInterface* b = NewBlock(type);
        ASSERT_EQ(queue->Add(b), IFX_OK);
        // The queue took its own reference, so after this it is the only owner of the block.
        b->Release();
    }
    std::uint32_t type = 0;
    ASSERT_EQ(queue->TakeNext(&out), IFX_OK);
    out->GetBlockType(&type);
    EXPECT_EQ(type, 1u);
    out->Release();

    BlockQueueInterface* copy = nullptr;
    // Cloned after block 1 has left, so the copy too must start at block 2.
    ASSERT_EQ(queue->Clone(&copy), IFX_OK);
    // The original is drained first, and its blocks are released on the way. The copy still
    // delivers them only because it holds references of its own.
    for (BlockQueueInterface* q : {queue, copy}) {
        for (std::uint32_t expected = 2; expected <= 25; ++expected) {
            const IFXRESULT r = q->TakeNext(&out);
            // Block 25 arrives with the warning and is as valid as the others; the queue counts as
            // empty only from the next call.
            EXPECT_EQ(r, expected == 25 ? IFX_W_LAST_BLOCK : IFX_OK);
            out->GetBlockType(&type);
            EXPECT_EQ(type, expected);
            out->Release();
        }
        EXPECT_EQ(q->TakeNext(&out), IFX_E_QUEUE_EMPTY);
    }
    copy->Release();
    queue->Release();
}

} // namespace
