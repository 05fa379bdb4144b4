/*
 * Drives the texture components through their interfaces with small made-up pictures and checks
 * both the coded blocks and the pixels that come back. Tools gives a test its own core services,
 * image tools and queue, while Describe and Smooth supply a description and the pixels to go with
 * it. Compress fills the queue, Blocks copies it out for the independent readers in w3dtest, and
 * Decompress then works on the same untouched queue. The last two tests cover the texture manager
 * with its objects and images, and the resampling of a texture map.
 */
#include "converters/w3d/stream/BlockEncoderInterface.h"
#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXImageDescription.h"
#include "converters/w3d/core/ImageToolsInterface.h"
#include "converters/w3d/base/PropertyInterface.h"
#include "converters/w3d/resources/TextureImageInterface.h"
#include "converters/w3d/resources/TextureMapInterface.h"
#include "converters/w3d/resources/TextureObjectInterface.h"
#include "converters/w3d/tests/W3dTextureDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns a copy, so the bytes outlive the block that Blocks releases right afterwards. The type
// is fetched only when asked for, and the caller keeps its reference to the block.
Bytes BlockBytes(DataBlockInterface* block, std::uint32_t* type = nullptr) {
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    block->GetSize(&size);
    block->GetData(&data);
    if (type)
        block->GetBlockType(type);
    return Bytes(data, data + size);
}

// Owns one reference to each of its three interfaces. The constructor uses EXPECT because the
// ASSERT macros return from the function, which gtest does not support in constructors.
struct Tools {
    CoreServicesInterface* core = nullptr;
    ImageToolsInterface* tools = nullptr;
    BlockQueueInterface* queue = nullptr;
    Tools() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXCoreServices, IID_CoreServicesInterface, &core), IFX_OK);
        EXPECT_EQ(core->StartUp(), IFX_OK);
        EXPECT_EQ(core->GetImageTools(IID_ImageToolsInterface, reinterpret_cast<void**>(&tools)), IFX_OK);
        EXPECT_EQ(IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &queue), IFX_OK);
    }
    ~Tools() {
        // Released in the reverse order of creation, so the core services go last, after the tools
        // that came from them.
        IFXRelease(queue);
        IFXRelease(tools);
        IFXRelease(core);
    }
    // Every block of the queue, in order, without emptying it.
    std::vector<std::pair<std::uint32_t, Bytes>> Blocks() {
        std::vector<std::pair<std::uint32_t, Bytes>> out;
        BlockQueueInterface* clone = nullptr;
        // Taking blocks uses up the clone, which leaves the queue whole for a later Decompress.
        queue->Clone(&clone);
        for (;;) {
            DataBlockInterface* block = nullptr;
            // The last block arrives together with IFX_W_LAST_BLOCK, so it is stored before that
            // result ends the loop. A failure ends the loop with no block to release.
            const IFXRESULT r = clone->TakeNext(&block);
            if (IFXFAILURE(r))
                break;
            std::uint32_t type = 0;
            Bytes b = BlockBytes(block, &type);
            out.emplace_back(type, b);
            block->Release();
            if (r == IFX_W_LAST_BLOCK)
                break;
        }
        clone->Release();
        return out;
    }
};

IFXImageDescription Describe(const char* name, std::uint32_t w, std::uint32_t h, std::uint8_t format,
                             std::uint8_t quality = 75) {
    IFXImageDescription d;
    d.name.Assign(name);
    d.width = w;
    d.height = h;
    d.format = format;
    // The format number serves as the count of bytes per pixel: 33 x 7 in format 3 gives 693
    // bytes, the length that Smooth returns for the same numbers.
    d.size = w * h * format;
    d.quality = quality;
    return d;
}

// A smooth picture: gentle ramps in every channel.
Bytes Smooth(std::uint32_t w, std::uint32_t h, std::uint32_t channels) {
    // The colours stay below 256 for the sizes tested: at 33 x 7 the largest is 40 + 145 + 42 + 20
    // = 247. A wrap would put a sharp edge in the picture and raise the JPEG loss.
    Bytes p(std::size_t(w) * h * channels);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            for (std::uint32_t c = 0; c < channels; ++c)
                p[(std::size_t(y) * w + x) * channels + c] =
                    static_cast<std::uint8_t>(40 + (x * 150) / w + (y * 50) / h + c * 10);
    return p;
}

// Pins the exact bytes, so that a change of layout shows up even if writer and reader were changed
// alike.
TEST(W3dImageTools, DeclarationBytesOfA2x2Picture) {
    Tools t;
    const Bytes pixels = Smooth(2, 2, 3);
    const IFXImageDescription d = Describe("Tex", 2, 2, 3);
    ASSERT_EQ(t.tools->Compress(t.queue, &d, pixels.data(), 256), IFX_OK);
    const auto blocks = t.Blocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].first, kIFXTextureDeclarationBlock);
    // Two bytes of name length, three of name, the kind 7, width and height as four bytes each and
    // the format: 15 bytes in all.
    const Bytes declaration = {3, 0, 'T', 'e', 'x', 7, 2, 0, 0, 0, 2, 0, 0, 0, 3};
    EXPECT_EQ(blocks[0].second, declaration);
    EXPECT_EQ(blocks[1].first, kIFXTextureContinuationBlock);
    const Bytes& c = blocks[1].second;
    // Guards the eight-byte comparison below from reading past a short block.
    ASSERT_GT(c.size(), 8u);
    // After the name comes kind 1, and the JPEG data follows at once with its start marker FF D8.
    EXPECT_EQ(Bytes(c.begin(), c.begin() + 8), (Bytes{3, 0, 'T', 'e', 'x', 1, 0xFF, 0xD8}));
}

TEST(W3dImageTools, PicturesDecodeWithLibjpegAndZlib) {
    // The sizes include single pixels, a single row and sides that do not fill whole 8 x 8 JPEG
    // blocks. Formats 3, 4 and 1 cover colour, colour with alpha, and grey.
    const struct {
        std::uint32_t w, h;
        std::uint8_t format;
    } cases[] = {{16, 16, 3}, {33, 7, 3}, {24, 10, 4}, {1, 1, 4}, {13, 9, 1}, {64, 1, 1}};
    for (const auto& c : cases) {
        Tools t;
        Bytes pixels = Smooth(c.w, c.h, c.format);
        // Distinct alpha (or grey) values, which must come back exactly.
        if (c.format != 3)
            for (std::size_t i = c.format - 1u; i < pixels.size(); i += c.format)
                pixels[i] = static_cast<std::uint8_t>(i * 7 + 3);
        const IFXImageDescription d = Describe("P", c.w, c.h, c.format);
        ASSERT_EQ(t.tools->Compress(t.queue, &d, pixels.data(), 256), IFX_OK);
        const auto blocks = t.Blocks();
        // Format 4 splits into a declaration, a JPEG block for the colours and a zlib block for
        // the alpha. The other formats need just one block after the declaration.
        ASSERT_EQ(blocks.size(), c.format == 4 ? 3u : 2u);
        const w3dtest::TextureBlock declaration = w3dtest::ReadTextureBlock(blocks[0].second);
        ASSERT_TRUE(declaration.ok);
        EXPECT_EQ(declaration.format, c.format);

        // Steps through the blocks after the declaration, so the alpha block is found at index 2
        // for format 4 and the grey one at index 1 for format 1.
        std::size_t next = 1;
        if (c.format != 1) {
            const w3dtest::TextureBlock colour = w3dtest::ReadTextureBlock(blocks[next++].second);
            ASSERT_EQ(colour.kind, 1u);
            w3dtest::Picture picture;
            ASSERT_TRUE(w3dtest::DecodeJpeg(colour.payload, picture));
            ASSERT_EQ(picture.width, c.w);
            ASSERT_EQ(picture.height, c.h);
            ASSERT_EQ(picture.channels, 3u);
            // The stream runs from the buffer's last row to its first.
            double squared = 0;
            for (std::uint32_t y = 0; y < c.h; ++y)
                for (std::uint32_t x = 0; x < c.w; ++x)
                    for (std::uint32_t k = 0; k < 3; ++k) {
                        // With a height of 7, stream row 0 is compared with buffer row 6. The
                        // buffer steps by the format's bytes, while the decoded picture always has
                        // three.
                        const double a = pixels[((std::size_t(c.h - 1 - y) * c.w) + x) * c.format + k];
                        const double b = picture.rows[(std::size_t(y) * c.w + x) * 3 + k];
                        squared += (a - b) * (a - b);
                    }
            const double mse = squared / (double(c.w) * c.h * 3);
            // Equal pictures would divide by zero, so they get a fixed 99. The limit of 30
            // corresponds to a mean squared error of about 65, or roughly 8 levels per sample.
            const double psnr = mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
            EXPECT_GT(psnr, 30.0) << c.w << "x" << c.h;
        }
        if (c.format != 3) {
            const w3dtest::TextureBlock alpha = w3dtest::ReadTextureBlock(blocks[next++].second);
            ASSERT_EQ(alpha.kind, 3u);
            EXPECT_EQ(alpha.width, c.w);
            EXPECT_EQ(alpha.codedLength, alpha.payload.size());
            Bytes plain;
            ASSERT_TRUE(w3dtest::DecodeZlib(alpha.payload, std::size_t(c.w) * c.h, plain));
            // These values are lossless and, unlike the JPEG rows, in the buffer's own order. For
            // format 4, entry 2 is compared with byte 11; for format 1 with byte 2.
            for (std::size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(plain[i], pixels[i * c.format + c.format - 1]) << i;
        }

        // The component's own decoder gives the same layout back.
        ASSERT_EQ(t.tools->SetCoreServices(nullptr, t.core), IFX_OK);
        IFXImageDescription back;
        std::uint8_t* decoded = nullptr;
        // This works after the checks above because Blocks read from a clone and left the queue
        // filled.
        ASSERT_EQ(t.tools->Decompress(t.queue, &back, &decoded), IFX_OK);
        EXPECT_EQ(back.width, c.w);
        EXPECT_EQ(back.format, c.format);
        EXPECT_STREQ(back.name.Raw(), "P");
        // Grey can be compared whole because zlib loses nothing. In format 4 only every fourth
        // byte is exact, and format 3 has no exact channel to compare.
        if (c.format == 1) {
            EXPECT_EQ(0, std::memcmp(decoded, pixels.data(), pixels.size()));
        } else if (c.format == 4) {
            for (std::size_t i = 3; i < pixels.size(); i += 4)
                ASSERT_EQ(decoded[i], pixels[i]);
        }
        // The decoded buffer belongs to the caller and is given back with std::free.
        std::free(decoded);
    }
}

// Covers tools without core services, an empty queue, a declaration with no image data, an
// unsupported format and a quality out of range.
TEST(W3dImageTools, DecompressEdges) {
    Tools t;
    IFXImageDescription back;
    std::uint8_t* decoded = nullptr;
    // The core services hand themselves to their tools; fresh tools lack them.
    ImageToolsInterface* fresh = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXLocalImageTools, IID_ImageToolsInterface, &fresh), IFX_OK);
    EXPECT_EQ(fresh->Decompress(t.queue, &back, &decoded), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(fresh->SetCoreServices(nullptr, nullptr), IFX_E_INVALID_POINTER);
    fresh->Release();
    EXPECT_EQ(t.tools->Decompress(t.queue, &back, &decoded), IFX_E_INVALID_POINTER); // nothing found

    // A declaration alone gives the placeholder picture.
    const Bytes pixels = Smooth(4, 4, 3);
    const IFXImageDescription d = Describe("D", 4, 4, 3);
    ASSERT_EQ(t.tools->Compress(t.queue, &d, pixels.data(), 0), IFX_OK);
    DataBlockInterface* first = nullptr;
    // Cuts the queue down to its first block: take the declaration out, drop the rest and put it
    // back. The test gives up its own reference only once the queue has the block again.
    t.queue->TakeNext(&first);
    t.queue->Clear();
    t.queue->Add(first);
    first->Release();
    ASSERT_EQ(t.tools->Decompress(t.queue, &back, &decoded), IFX_OK);
    // The size follows from the declaration alone, 4 x 4 x 3 = 48, and each of those bytes holds
    // the filler 0x75.
    EXPECT_EQ(back.size, 48u);
    for (int i = 0; i < 48; ++i)
        ASSERT_EQ(decoded[i], 0x75);
    std::free(decoded);

    const IFXImageDescription odd = Describe("X", 2, 2, 2);
    EXPECT_EQ(t.tools->Compress(t.queue, &odd, pixels.data(), 0), IFX_E_UNSUPPORTED);
    // Quality above 100 codes as 100.
    t.queue->Clear();
    const IFXImageDescription best = Describe("Q", 4, 4, 3, 150);
    ASSERT_EQ(t.tools->Compress(t.queue, &best, pixels.data(), 0), IFX_OK);
    // Copied out because Blocks returns a temporary list. Index 1 is the coded image; both
    // descriptions use the name "Q", since the name's bytes are part of the block being compared.
    const Bytes high = t.Blocks()[1].second;
    t.queue->Clear();
    const IFXImageDescription hundred = Describe("Q", 4, 4, 3, 100);
    ASSERT_EQ(t.tools->Compress(t.queue, &hundred, pixels.data(), 0), IFX_OK);
    EXPECT_EQ(t.Blocks()[1].second, high);
}

// Follows one texture from its creation to decoded pixels. The order matters: the image refuses to
// give blocks before Initialize, and refuses to compress before it has valid pixels.
TEST(W3dTexture, ManagerObjectAndImage) {
    Tools t;
    TextureManagerInterface* manager = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXTextureManager, IID_TextureManagerInterface, &manager), IFX_OK);
    TextureObjectInterface* texture = nullptr;
    ASSERT_EQ(manager->CreateTexture(&texture), IFX_OK);
    TextureImageInterface* image = nullptr;
    EXPECT_EQ(manager->AddImage(texture, 4, &image), IFX_E_TEXTURE_KIND);
    ASSERT_EQ(manager->AddImage(texture, 5, &image), IFX_OK);
    TextureImageInterface* second = nullptr;
    // The texture already holds its one image, so the second request fails and leaves the pointer
    // null.
    EXPECT_EQ(manager->AddImage(texture, 5, &second), IFX_E_TEXTURE_FULL);
    EXPECT_EQ(second, nullptr);

    PropertyInterface* properties = nullptr;
    ASSERT_EQ(texture->GetInterface(IID_PropertyInterface, reinterpret_cast<void**>(&properties)), IFX_OK);
    // Filled with 'x' so that the zero checked below must have been written by GetProperty, even
    // though the text is still empty.
    char member[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(properties->GetProperty(9, sizeof member, member), IFX_OK);
    EXPECT_EQ(member[0], 0);
    // The length given here leaves out the terminator, while reading needs room for it: "abc" is
    // set with 3 but takes a buffer of 4.
    EXPECT_EQ(properties->SetProperty(9, 3, "abc"), IFX_OK);
    EXPECT_EQ(properties->GetProperty(9, 3, member), IFX_E_PROPERTY_SIZE); // no room for the terminator
    EXPECT_EQ(properties->GetProperty(99, 4, member), IFX_E_PROPERTY_UNKNOWN);
    std::uint32_t u = 0;
    // Property 1 is a four-byte number, so a size of 2 is refused.
    EXPECT_EQ(properties->SetProperty(1, 2, &u), IFX_E_PROPERTY_SIZE);
    properties->Release();

    BlockEncoderInterface* encoder = nullptr;
    CoreServicesUser* user = nullptr;
    // The encoder and user pointers are further interfaces of the same image, each with a
    // reference that has to be released at the end.
    ASSERT_EQ(image->GetInterface(IID_BlockEncoderInterface, reinterpret_cast<void**>(&encoder)), IFX_OK);
    ASSERT_EQ(image->GetInterface(IID_CoreServicesUser, reinterpret_cast<void**>(&user)), IFX_OK);
    DataBlockInterface* block = nullptr;
    EXPECT_EQ(encoder->NextBlock(&block), IFX_E_NOT_INITIALIZED);
    ASSERT_EQ(user->Initialize(t.core), IFX_OK);
    EXPECT_EQ(user->Initialize(t.core), IFX_E_ALREADY_INITIALIZED);

    // A description whose size does not match leaves the image without pixels.
    const Bytes pixels = Smooth(4, 2, 3);
    IFXImageDescription wrong = Describe("T", 4, 2, 3);
    // The right size would be 4 x 2 x 3 = 24.
    wrong.size = 5;
    EXPECT_EQ(image->SetImageData(&wrong, pixels.data()), IFX_E_INVALID_VALUE);
    EXPECT_EQ(image->SetKeepCompressed(1), IFX_E_NOT_INITIALIZED);

    const IFXImageDescription d = Describe("T", 4, 2, 3);
    ASSERT_EQ(image->SetImageData(&d, pixels.data()), IFX_OK);
    ASSERT_EQ(image->SetKeepCompressed(1), IFX_OK);
    // Asking again must succeed without coding the blocks a second time; the rounds below still
    // find just two.
    ASSERT_EQ(image->SetKeepCompressed(1), IFX_OK);
    std::uint32_t compressed = 0;
    image->IsCompressed(&compressed);
    EXPECT_EQ(compressed, 1u);

    // The blocks come out in turn, and the round starts again after the end.
    std::uint32_t types[3] = {};
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(encoder->NextBlock(&block), IFX_OK);
        block->GetBlockType(&types[0]);
        block->Release();
        // The end is reported together with the last block, not by an extra call, so this block
        // must be released as well.
        ASSERT_EQ(encoder->NextBlock(&block), IFX_W_LAST_BLOCK);
        block->GetBlockType(&types[1]);
        block->Release();
        EXPECT_EQ(types[0], kIFXTextureDeclarationBlock);
        EXPECT_EQ(types[1], kIFXTextureContinuationBlock);
    }

    // The texture reads its size from the image.
    ASSERT_EQ(texture->GetInterface(IID_PropertyInterface, reinterpret_cast<void**>(&properties)), IFX_OK);
    EXPECT_EQ(properties->GetProperty(1, 4, &u), IFX_OK);
    EXPECT_EQ(u, 4u);
    properties->Release();

    // The pixels come back decoded from the coded blocks.
    IFXImageDescription back;
    std::uint8_t* decoded = nullptr;
    ASSERT_EQ(image->GetImageData(&back, &decoded), IFX_OK);
    // Only the shape is compared, because the colours went through JPEG and need not come back
    // exactly.
    EXPECT_EQ(back.width, 4u);
    EXPECT_EQ(back.height, 2u);
    EXPECT_EQ(back.format, 3u);
    std::free(decoded);

    user->Release();
    encoder->Release();
    image->Release();
    texture->Release();
    manager->Release();
}

TEST(W3dTexture, MapResampling) {
    TextureMapInterface* map = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXTextureMap, IID_TextureMapInterface, &map), IFX_OK);
    std::uint32_t u = 0;
    // A new map has no pixels, so even its width cannot be read before Allocate succeeds.
    EXPECT_EQ(map->Width(&u), IFX_E_TEXTURE_NO_PIXELS);
    EXPECT_EQ(map->Allocate(0, 1, 4), IFX_E_TEXTURE_ZERO_SIZE);
    EXPECT_EQ(map->Allocate(1, 1, 2), IFX_E_TEXTURE_FORMAT);
    ASSERT_EQ(map->Allocate(2, 1, 4), IFX_OK);
    std::uint8_t* p = nullptr;
    ASSERT_EQ(map->Pixels(&p), IFX_OK);
    const std::uint8_t in[8] = {0, 10, 200, 255, 90, 20, 100, 0};
    std::memcpy(p, in, 8);
    ASSERT_EQ(map->Resample(4, 1, 4), IFX_OK);
    // The pointer is fetched again after resampling, since the old one belonged to the 2 x 1
    // picture.
    ASSERT_EQ(map->Pixels(&p), IFX_OK);
    for (int c = 0; c < 4; ++c) {
        const int a = in[c], b = in[4 + c];
        EXPECT_EQ(p[c], a);
        // The end pixels stay and the two between lie at one and two thirds, rounded to the
        // nearest value. Channel 2 goes from 200 to 100 by way of 167 and 133.
        EXPECT_EQ(p[4 + c], (2 * a + b + 1) / 3);
        EXPECT_EQ(p[8 + c], (a + 2 * b + 1) / 3);
        EXPECT_EQ(p[12 + c], b);
    }
    // Shrinking back averages pairs; to one channel keeps the second byte.
    ASSERT_EQ(map->Resample(2, 1, 1), IFX_OK);
    ASSERT_EQ(map->Pixels(&p), IFX_OK);
    // The second channel held 10, 13, 17 and 20 after the enlargement, so the first pair gives (10
    // + 13 + 1) / 2 = 12.
    EXPECT_EQ(p[0], (10 + (2 * 10 + 20 + 1) / 3 + 1) / 2);
    map->Release();
}

} // namespace
