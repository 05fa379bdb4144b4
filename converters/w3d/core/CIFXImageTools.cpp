/*
 * Codes pictures into queue blocks and decodes such blocks back into one pixel buffer. Compress
 * writes a declaration block, then up to two continuation blocks: colour as JPEG and the
 * one-channel part, called alpha here, with zlib. Decompress reads the queue in three passes, for
 * declaration, colour and alpha, decodes what it found and joins three-channel colour with alpha
 * into four channels. SetCoreServices has to succeed before Decompress, while Compress works
 * without it.
 */
#include "converters/w3d/core/CIFXImageTools.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXImageDescription.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <zlib.h>

namespace {

// The most bytes a decoded picture may take: a block can ask for far more
// than any texture, so larger pictures are refused.
constexpr std::uint64_t kMaxPictureBytes = std::uint64_t(1) << 28;
// A declaration carries no pixels: the stand-in picture it gives when no part
// replaces it is kept small, so that a few bytes cannot ask for a huge one.
constexpr std::uint64_t kMaxPlaceholderBytes = std::uint64_t(1) << 22;
// The most picture bytes a coded byte can give: zlib's deflate codes at most
// 1032 bytes in one; baseline JPEG takes at least two bits for each 8x8 block
// of each component, well under 1024 bytes of picture per byte. A picture
// larger than its coded part can give is refused before it is made.
constexpr std::uint64_t kMaxZlibRatio = 1032;
// A JPEG payload of 100 bytes may thus give at most 102400 picture bytes.
constexpr std::uint64_t kMaxJpegRatio = 1024;

// The format number doubles as the channel count. Other values, such as 2, give 0, which the
// coders refuse and PictureBytes turns into an empty picture.
std::uint32_t Channels(std::uint8_t format) {
    return format == 1 || format == 3 || format == 4 ? format : 0;
}

// manager must stay the first member: JpegErrorExit casts the library's error pointer back to the
// whole struct to reach the jump target.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};

// libjpeg requires error_exit not to return, so control jumps to the setjmp in JpegCode or
// JpegDecode, which destroys the library object and returns an error.
void JpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// The library's default would print its messages to stderr.
void JpegQuiet(j_common_ptr) {}

struct JpegDestination {
    jpeg_destination_mgr manager;
};

// The whole output buffer is set up in advance, which leaves nothing to do at the start or the
// end.
void DestinationNothing(j_compress_ptr) {}
boolean DestinationFull(j_compress_ptr info) {
    // The buffer is sized for any picture; running out is a coding error.
    ERREXIT(info, JERR_BUFFER_SIZE);
    return FALSE;
}

void SourceNothing(j_decompress_ptr) {}
// The whole payload is in the buffer from the start, so a request for more input means that the
// data ended early.
boolean SourceEmpty(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}
// Skips within the single input buffer. A skip past its end cannot be met by reading on, so it
// ends the decoding before bytes_in_buffer could wrap around.
void SourceSkip(j_decompress_ptr info, long count) {
    jpeg_source_mgr* src = info->src;
    if (count <= 0)
        return;
    if (static_cast<std::size_t>(count) > src->bytes_in_buffer)
        ERREXIT(info, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Rows go from the buffer's last row to its first.
IFXRESULT JpegCode(const IFXImageDescription& d, const std::uint8_t* pixels, std::vector<std::uint8_t>& out) {
    const volatile std::uint32_t channels = Channels(d.format);
    if (!channels)
        return IFX_E_UNSUPPORTED;
    // Leaves room for pictures that hardly shrink: 256 by 256 gives (256 + 128) * 256 * 4 + 512 =
    // 393728 bytes, against 196608 bytes of RGB input. The unused tail is cut off after coding.
    const std::uint64_t capacity = (std::uint64_t(d.width) + 128) * d.height * 4 + 512;
    if (capacity > kMaxPictureBytes * 2)
        return IFX_E_OUT_OF_MEMORY;
    // Declared and filled before setjmp: a longjmp that skipped the destructor of a vector made
    // later would be undefined behaviour.
    std::vector<std::uint8_t> row;
    try {
        out.assign(static_cast<std::size_t>(capacity), 0);
        row.assign(std::size_t(d.width) * 3, 0);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    jpeg_compress_struct info;
    JpegError error;
    JpegDestination destination;
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegQuiet;
    if (setjmp(error.back)) {
        jpeg_destroy_compress(&info);
        return IFX_E_JPEG;
    }
    jpeg_create_compress(&info);
    destination.manager.next_output_byte = out.data();
    destination.manager.free_in_buffer = out.size();
    destination.manager.init_destination = DestinationNothing;
    destination.manager.empty_output_buffer = DestinationFull;
    destination.manager.term_destination = DestinationNothing;
    info.dest = &destination.manager;
    info.image_width = d.width;
    info.image_height = d.height;
    // Four-channel input is coded as RGB too; the row copy below leaves out its fourth byte.
    info.input_components = channels == 1 ? 1 : 3;
    info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, std::min<int>(d.quality, 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t(d.width) * channels;
    // The test comes before the decrement, so a height of 4 visits rows 3, 2, 1 and 0, and the
    // buffer's last row becomes the top row of the JPEG.
    for (std::uint32_t y = d.height; y-- > 0;) {
        const std::uint8_t* source = pixels + stride * y;
        std::size_t n = 0;
        if (channels == 1) {
            std::memcpy(row.data(), source, d.width);
        } else {
            for (std::uint32_t x = 0; x < d.width; ++x, n += 3)
                std::memcpy(&row[n], source + std::size_t(x) * channels, 3);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // free_in_buffer counts down as the library writes, so the difference is the coded length. It
    // is final only after jpeg_finish_compress has written out the rest.
    out.resize(out.size() - destination.manager.free_in_buffer);
    jpeg_destroy_compress(&info);
    return IFX_OK;
}

// Decodes into out and overwrites width, height, size, format and kind in d with what the JPEG
// data itself gives; the name is left alone.
IFXRESULT JpegDecode(const std::uint8_t* data, std::size_t length, IFXImageDescription& d,
                     std::vector<std::uint8_t>& out) {
    jpeg_decompress_struct info;
    JpegError error;
    jpeg_source_mgr source;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.output_message = JpegQuiet;
    // Everything the jump may leave behind lives outside this frame.
    volatile IFXRESULT failure = IFX_E_JPEG;
    // failure is volatile because it changes after setjmp and is read after the jump; a plain
    // local would have an indeterminate value by then.
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return failure;
    }
    jpeg_create_decompress(&info);
    source.next_input_byte = data;
    source.bytes_in_buffer = length;
    source.init_source = SourceNothing;
    source.fill_input_buffer = SourceEmpty;
    source.skip_input_data = SourceSkip;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = SourceNothing;
    info.src = &source;
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    const std::uint32_t components = static_cast<std::uint32_t>(info.output_components);
    const std::uint64_t bytes = std::uint64_t(info.output_width) * info.output_height * components;
    if ((components != 1 && components != 3) || bytes > kMaxPictureBytes || bytes == 0 ||
        bytes > kMaxJpegRatio * length) {
        // The landing code returns failure, so it has to be set before ERREXIT; the library's own
        // error code is not passed on.
        failure = bytes > kMaxPictureBytes ? IFX_E_OUT_OF_MEMORY : IFX_E_JPEG;
        ERREXIT(&info, JERR_BAD_LENGTH);
    }
    bool allocated = true;
    try {
        out.assign(static_cast<std::size_t>(bytes), 0);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    // The jump is made here and not inside the handler, because a longjmp out of a catch block
    // would skip the end of the exception handling.
    if (!allocated) {
        failure = IFX_E_OUT_OF_MEMORY;
        ERREXIT(&info, JERR_BAD_LENGTH);
    }
    d.width = info.output_width;
    d.height = info.output_height;
    d.size = static_cast<std::uint32_t>(bytes);
    d.format = components == 3 ? 3 : 1;
    d.kind = components == 3 ? kIFXImageJpegColour : kIFXImageJpegGrey;
    const std::size_t stride = std::size_t(d.width) * components;
    // Scanlines arrive top first and fill the buffer from its end, undoing the order of JpegCode:
    // with a height of 4 the first lands in row 3 and the last in row 0.
    std::uint32_t y = d.height;
    // jpeg_read_scanlines advances output_scanline, so the loop ends when y has reached 0.
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {out.data() + stride * --y};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return IFX_OK;
}

IFXRESULT ZlibCode(const IFXImageDescription& d, const std::uint8_t* pixels, std::vector<std::uint8_t>& out) {
    const std::uint32_t channels = Channels(d.format);
    if (!channels)
        return IFX_E_UNSUPPORTED;
    const std::uint64_t input = std::uint64_t(d.width) * d.height * channels;
    // An upper bound for the coded size: 10000 input bytes get 10213. compress2 takes length as
    // the capacity and returns the bytes written in it, hence the resize at the end.
    uLongf length = static_cast<uLongf>(static_cast<double>(input) * 1.02 + 13);
    try {
        out.assign(length, 0);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    if (compress2(out.data(), &length, pixels, static_cast<uLong>(input), 9) != Z_OK)
        return IFX_E_WRITE_FAILED;
    out.resize(length);
    return IFX_OK;
}

// Builds one continuation block: a header written through the bit stream, then d.size bytes of
// coded behind it. The caller has to set d.size to the coded length first, not to the size of the
// picture.
IFXRESULT AddContinuation(const std::vector<std::uint8_t>& coded, const IFXImageDescription& d,
                          BlockQueueInterface* queue, std::uint32_t priority) {
    BitStreamInterface* stream = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &stream);
    std::uint32_t nameLength = 0;
    d.name.GetLengthU(&nameLength);
    // header has to match what the stream writes, since the payload is copied to that offset. Two
    // length bytes and the kind make 3, width and height add 8, and the coded length adds 4: a
    // 5-byte name gives 8, 16 or 20.
    std::uint32_t header = nameLength + 3;
    if (IFXSUCCESS(r))
        r = stream->PutString(d.name);
    if (IFXSUCCESS(r))
        r = stream->PutU8(d.kind);
    // JPEG data carries its own width and height, so the header of a colour JPEG ends after the
    // kind.
    if (IFXSUCCESS(r) && d.kind != kIFXImageJpegColour) {
        if (d.kind == kIFXImageZlibGrey || d.kind == kIFXImageRawGrey || d.kind == kIFXImageRawColour ||
            d.kind == kIFXImageRawColourAlpha) {
            r = stream->PutU32(d.width);
            if (IFXSUCCESS(r))
                r = stream->PutU32(d.height);
            header = nameLength + 11;
            if (IFXSUCCESS(r) && d.kind == kIFXImageZlibGrey) {
                r = stream->PutU32(d.size);
                header = nameLength + 15;
            }
        } else {
            r = IFX_E_UNSUPPORTED;
        }
    }
    DataBlockInterface* block = nullptr;
    if (IFXSUCCESS(r))
        r = stream->TakeDataBlock(&block);
    IFXRelease(stream);
    // The stream's block holds just the header. It is enlarged to take the payload, which relies
    // on SetSize keeping the bytes already there.
    if (IFXSUCCESS(r))
        r = block->SetSize(header + d.size);
    std::uint8_t* bytes = nullptr;
    if (IFXSUCCESS(r))
        r = block->GetData(&bytes);
    if (IFXSUCCESS(r)) {
        std::memcpy(bytes + header, coded.data(), d.size);
        r = block->SetBlockType(kIFXTextureContinuationBlock);
    }
    if (IFXSUCCESS(r))
        r = block->SetPriority(priority);
    if (IFXSUCCESS(r))
        r = queue->Add(block);
    IFXRelease(block);
    return r;
}

} // namespace

// The requested id is not looked at: out receives an ImageToolsInterface whichever id is passed.
IFXRESULT CIFXImageTools::CreateMoa(const IFXGUID&, void** out) {
    return IFXMakeComponent<CIFXImageTools>(IID_ImageToolsInterface, out);
}

IFXRESULT CIFXImageTools::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_ImageToolsInterface, static_cast<ImageToolsInterface*>(this)},
                               {&IID_BaseInterface, static_cast<ImageToolsInterface*>(this)}});
}

IFXRESULT CIFXImageTools::SetCoreServices(void*, CoreServicesInterface* coreServices) {
    if (!coreServices)
        return IFX_E_INVALID_POINTER;
    m_coreServices = coreServices;
    return IFX_OK;
}

// Queues the declaration at priority 0, then the continuations at the caller's priority. pixels
// must hold width * height * format bytes with no padding between rows. Blocks already queued stay
// there when a later step fails.
IFXRESULT CIFXImageTools::Compress(BlockQueueInterface* queue, const IFXImageDescription* description,
                                   const std::uint8_t* pixels, std::uint32_t priority) {
    if (!queue || !description || !pixels)
        return IFX_E_INVALID_POINTER;
    const IFXImageDescription& d = *description;

    BitStreamInterface* stream = nullptr;
    DataBlockInterface* block = nullptr;
    IFXRESULT r = IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &stream);
    if (IFXSUCCESS(r))
        r = stream->PutString(d.name);
    if (IFXSUCCESS(r))
        r = stream->PutU8(kIFXImageDeclaration);
    if (IFXSUCCESS(r))
        r = stream->PutU32(d.width);
    if (IFXSUCCESS(r))
        r = stream->PutU32(d.height);
    if (IFXSUCCESS(r))
        r = stream->PutU8(d.format);
    if (IFXSUCCESS(r))
        r = stream->TakeDataBlock(&block);
    IFXRelease(stream);
    if (IFXSUCCESS(r))
        r = block->SetBlockType(kIFXTextureDeclarationBlock);
    if (IFXSUCCESS(r))
        r = block->SetPriority(0);
    if (IFXSUCCESS(r))
        r = queue->Add(block);
    IFXRelease(block);
    if (IFXFAILURE(r))
        return r;

    // Both start as full copies so that name, dimensions and quality carry over; format, kind and
    // byte size are then set for each part as needed.
    IFXImageDescription colour = d, alpha = d;
    const std::uint8_t* colourPixels = nullptr;
    const std::uint8_t* alphaPixels = nullptr;
    std::vector<std::uint8_t> colourSplit, alphaSplit;
    const std::size_t count = std::size_t(d.width) * d.height;
    // Format 1 goes out as a zlib part alone and format 3 as a JPEG part alone; format 4 is split
    // into both.
    switch (d.format) {
    case 1:
        alphaPixels = pixels;
        break;
    case 3:
        colourPixels = pixels;
        break;
    case 4:
        try {
            colourSplit.resize(count * 3);
            alphaSplit.resize(count);
        } catch (const std::bad_alloc&) {
            return IFX_E_OUT_OF_MEMORY;
        }
        // Pixel 2, for example, sends bytes 8 to 10 to colourSplit[6] to [8] and byte 11 to
        // alphaSplit[2].
        for (std::size_t i = 0; i < count; ++i) {
            std::memcpy(&colourSplit[3 * i], pixels + 4 * i, 3);
            alphaSplit[i] = pixels[4 * i + 3];
        }
        colourPixels = colourSplit.data();
        alphaPixels = alphaSplit.data();
        colour.format = 3;
        alpha.format = 1;
        break;
    default:
        return IFX_E_UNSUPPORTED;
    }
    std::vector<std::uint8_t> coded;
    if (colourPixels) {
        colour.kind = kIFXImageJpegColour;
        r = JpegCode(colour, colourPixels, coded);
        if (IFXSUCCESS(r)) {
            colour.size = static_cast<std::uint32_t>(coded.size());
            r = AddContinuation(coded, colour, queue, priority);
        }
        if (IFXFAILURE(r))
            return r;
    }
    if (alphaPixels) {
        alpha.kind = kIFXImageZlibGrey;
        r = ZlibCode(alpha, alphaPixels, coded);
        if (IFXSUCCESS(r)) {
            alpha.size = static_cast<std::uint32_t>(coded.size());
            r = AddContinuation(coded, alpha, queue, priority);
        }
    }
    return r;
}

namespace {

// What one pass gathers. payload joins the data of the pass's blocks in queue order, and found
// stays false when there were none, which is no error by itself.
struct Part {
    IFXImageDescription d;
    std::vector<std::uint8_t> payload;
    // Read from zlib headers; the other kinds leave it at 0.
    std::uint32_t codedLength = 0;
    bool found = false;
};

// Reads header fields one after the other without going past the end of the block. A failed read
// returns false and leaves its output argument unchanged.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::uint32_t size) : m_data(data), m_size(size) {}
    bool U8(std::uint8_t& v) {
        if (m_at + 1 > m_size)
            return false;
        v = m_data[m_at++];
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (m_at + 4 > m_size)
            return false;
        // The low byte comes first: hex 10 02 00 00 reads as 0x210, or 528.
        v = std::uint32_t(m_data[m_at]) | std::uint32_t(m_data[m_at + 1]) << 8 |
            std::uint32_t(m_data[m_at + 2]) << 16 | std::uint32_t(m_data[m_at + 3]) << 24;
        m_at += 4;
        return true;
    }
    // Two length bytes, low byte first, are followed by that many characters without a terminator:
    // 03 00 and then a, b, c give abc.
    bool Name(std::string& s) {
        if (m_at + 2 > m_size)
            return false;
        const std::uint32_t n = m_data[m_at] | (m_data[m_at + 1] << 8);
        m_at += 2;
        if (m_at + n > m_size)
            return false;
        s.assign(reinterpret_cast<const char*>(m_data + m_at), n);
        m_at += n;
        return true;
    }
    std::uint32_t At() const { return m_at; }

private:
    const std::uint8_t* m_data;
    std::uint32_t m_size;
    std::uint32_t m_at = 0;
};

// One pass over a clone of the queue: the blocks whose kind belongs to the
// pass (0 colour, 1 alpha, 2 declaration) give their header and payload.
IFXRESULT ReadPass(BlockQueueInterface* queue, int pass, Part& part) {
    // Each pass takes blocks from a clone of its own, so the next pass starts again from the first
    // block.
    BlockQueueInterface* clone = nullptr;
    IFXRESULT r = queue->Clone(&clone);
    if (IFXFAILURE(r))
        return r;
    for (;;) {
        DataBlockInterface* block = nullptr;
        const IFXRESULT taken = clone->TakeNext(&block);
        // Running out of blocks is not a failure: r keeps its good value, and an empty queue gives
        // a part with found still false.
        if (IFXFAILURE(taken))
            break;
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        block->GetSize(&size);
        block->GetData(&data);
        // A block without data counts as size 0, so reading the name fails and the pass ends with
        // IFX_E_INVALID_VALUE.
        ByteReader in(data, data ? size : 0);
        std::string name;
        std::uint8_t kind = 0;
        r = in.Name(name) && in.U8(kind) ? IFX_OK : IFX_E_INVALID_VALUE;
        // The name comes from the first block that has one, whether or not that block belongs to
        // this pass.
        if (IFXSUCCESS(r) && part.d.name.IsEmpty())
            part.d.name.Assign(name.c_str());
        const bool mine = pass == 2   ? kind == kIFXImageDeclaration
                          : pass == 0 ? (kind == kIFXImageJpegColour || kind == kIFXImageRawColour ||
                                         kind == kIFXImageRawColourAlpha)
                                      : (kind == kIFXImageRawGrey || kind == kIFXImageZlibGrey);
        // A grey JPEG block ends the pass with an error even when the pass is looking for another
        // kind.
        if (IFXSUCCESS(r) && kind == kIFXImageJpegGrey)
            r = IFX_E_UNSUPPORTED;
        if (IFXSUCCESS(r) && mine) {
            part.found = true;
            part.d.kind = kind;
            bool ok = true;
            switch (kind) {
            case kIFXImageDeclaration:
                ok = in.U32(part.d.width) && in.U32(part.d.height) && in.U8(part.d.format);
                break;
            // No dimensions follow here; JpegDecode fills them in from the payload.
            case kIFXImageJpegColour:
                part.d.format = 3;
                break;
            case kIFXImageZlibGrey:
                part.d.format = 1;
                ok = in.U32(part.d.width) && in.U32(part.d.height) && in.U32(part.codedLength);
                break;
            default:
                part.d.format = kind == kIFXImageRawGrey ? 1 : kind == kIFXImageRawColour ? 3 : 4;
                ok = in.U32(part.d.width) && in.U32(part.d.height);
                break;
            }
            if (!ok) {
                r = IFX_E_INVALID_VALUE;
            } else if (kind != kIFXImageDeclaration) {
                // A later block's header fields overwrite those of an earlier one, while its
                // payload is appended.
                try {
                    part.payload.insert(part.payload.end(), data + in.At(), data + size);
                } catch (const std::bad_alloc&) {
                    r = IFX_E_OUT_OF_MEMORY;
                }
                part.d.size += size - in.At();
            }
        }
        IFXRelease(block);
        // The last block arrives with a success code of its own, so it is handled in full before
        // the loop stops.
        if (IFXFAILURE(r) || taken == IFX_W_LAST_BLOCK)
            break;
    }
    clone->Release();
    return r;
}

// The byte count of a picture, or 0 when it is empty or too large to take.
std::uint64_t PictureBytes(const IFXImageDescription& d) {
    // 8192 by 8192 with 4 channels is exactly 1 << 28 bytes and still accepted; a format without
    // channels gives 0.
    const std::uint64_t bytes = std::uint64_t(d.width) * d.height * Channels(d.format);
    return bytes <= kMaxPictureBytes ? bytes : 0;
}

// Fills the picture with one byte value and stores its byte count in part.d.size. With 4 channels,
// 1024 by 1024 is just within the limit.
IFXRESULT Placeholder(Part& part, std::vector<std::uint8_t>& picture) {
    const std::uint64_t bytes = PictureBytes(part.d);
    if (!bytes || bytes > kMaxPlaceholderBytes)
        return IFX_E_INVALID_VALUE;
    try {
        picture.assign(static_cast<std::size_t>(bytes), 0x75);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    part.d.size = static_cast<std::uint32_t>(bytes);
    return IFX_OK;
}

} // namespace

// On success the caller owns the buffer in *pixels, which comes from malloc and so has to go to
// free. description and *pixels are written only at the very end, so a failed call leaves both as
// they were.
IFXRESULT CIFXImageTools::Decompress(BlockQueueInterface* queue, IFXImageDescription* description,
                                     std::uint8_t** pixels) {
    if (!queue || !description || !pixels)
        return IFX_E_INVALID_POINTER;
    if (!m_coreServices)
        return IFX_E_NOT_INITIALIZED;
    Part declaration, colourPart, alphaPart;
    IFXRESULT r = ReadPass(queue, 2, declaration);
    if (IFXSUCCESS(r))
        r = ReadPass(queue, 0, colourPart);
    if (IFXSUCCESS(r))
        r = ReadPass(queue, 1, alphaPart);
    if (IFXFAILURE(r))
        return r;

    IFXImageDescription colour = colourPart.d, alpha = alphaPart.d;
    std::vector<std::uint8_t> colourPicture, alphaPicture;
    bool haveColour = false, haveAlpha = false;
    // The placeholder only where no part of its channel takes its place.
    if (declaration.found && !(declaration.d.format == 1 ? alphaPart.found : colourPart.found)) {
        if (declaration.d.format == 1) {
            // This copy is made before Placeholder works out the size, so the size is copied again
            // afterwards; the colour branch copies after the call instead.
            alpha = declaration.d;
            r = Placeholder(declaration, alphaPicture);
            alpha.size = declaration.d.size;
            haveAlpha = true;
        } else {
            r = Placeholder(declaration, colourPicture);
            colour = declaration.d;
            haveColour = true;
        }
        if (IFXFAILURE(r))
            return r;
    }
    if (colourPart.found) {
        colour = colourPart.d;
        if (colour.kind == kIFXImageJpegColour) {
            r = JpegDecode(colourPart.payload.data(), colourPart.payload.size(), colour, colourPicture);
        } else {
            const std::uint64_t bytes = PictureBytes(colour);
            // A raw payload has to hold at least the whole picture; bytes beyond it are ignored.
            if (!bytes || bytes > colourPart.payload.size())
                return IFX_E_INVALID_VALUE;
            colourPicture.assign(colourPart.payload.begin(),
                                 colourPart.payload.begin() + std::ptrdiff_t(bytes));
            colour.size = static_cast<std::uint32_t>(bytes);
        }
        if (IFXFAILURE(r))
            return r;
        haveColour = true;
    }
    if (alphaPart.found) {
        alpha = alphaPart.d;
        const std::uint64_t bytes = PictureBytes(alpha);
        if (!bytes)
            return IFX_E_INVALID_VALUE;
        // With a coded length of 100, the picture may have at most 1032 * (100 + 64) = 169248
        // bytes.
        if (alpha.kind == kIFXImageZlibGrey) {
            // The stated coded length must lie within the payload.
            if (alphaPart.codedLength > alphaPart.payload.size() ||
                bytes > kMaxZlibRatio * (std::uint64_t(alphaPart.codedLength) + 64))
                return IFX_E_INVALID_VALUE;
            try {
                alphaPicture.assign(static_cast<std::size_t>(bytes) + 1, 0);
            } catch (const std::bad_alloc&) {
                return IFX_E_OUT_OF_MEMORY;
            }
            // uncompress takes the capacity in length and returns the bytes written. A stream that
            // is too short, or that fills the spare byte, fails the comparison with bytes; a
            // longer one fails in uncompress itself.
            uLongf length = static_cast<uLongf>(alphaPicture.size());
            if (uncompress(alphaPicture.data(), &length, alphaPart.payload.data(), alphaPart.codedLength) !=
                    Z_OK ||
                length != bytes)
                return IFX_E_WRITE_FAILED;
            // Drops the spare byte, as the join below wants the size to be exactly width * height.
            alphaPicture.resize(static_cast<std::size_t>(bytes));
        } else {
            if (bytes > alphaPart.payload.size())
                return IFX_E_INVALID_VALUE;
            alphaPicture.assign(alphaPart.payload.begin(), alphaPart.payload.begin() + std::ptrdiff_t(bytes));
        }
        alpha.size = static_cast<std::uint32_t>(bytes);
        haveAlpha = true;
    }

    IFXImageDescription result;
    std::vector<std::uint8_t> out;
    // Four-channel colour brings its own alpha, so a separate alpha part is not merged into it.
    if (haveColour && colour.format == 4) {
        result = colour;
        out.swap(colourPicture);
    } else if (haveColour && haveAlpha) {
        // Parts of different sizes cannot be joined pixel by pixel.
        if (colour.width != alpha.width || colour.height != alpha.height || colour.format != 3 ||
            colourPicture.size() != std::size_t(colour.width) * colour.height * 3 ||
            alphaPicture.size() != std::size_t(alpha.width) * alpha.height)
            return IFX_E_INVALID_VALUE;
        // Pixel 2 takes colour bytes 6 to 8 and alpha byte 2 and fills output bytes 8 to 11.
        const std::size_t count = std::size_t(colour.width) * colour.height;
        out.resize(count * 4);
        for (std::size_t i = 0; i < count; ++i) {
            std::memcpy(&out[4 * i], &colourPicture[3 * i], 3);
            out[4 * i + 3] = alphaPicture[i];
        }
        result = colour;
        result.format = 4;
        result.size = static_cast<std::uint32_t>(count * 4);
    } else if (haveColour) {
        // JpegDecode sets format 1 when a block marked as colour holds a one-channel JPEG; such a
        // picture is refused here.
        if (colour.format != 3)
            return IFX_E_INVALID_VALUE;
        result = colour;
        result.size = static_cast<std::uint32_t>(colourPicture.size());
        out.swap(colourPicture);
    } else if (haveAlpha) {
        result = alpha;
        result.format = 1;
        result.size = static_cast<std::uint32_t>(alphaPicture.size());
        out.swap(alphaPicture);
    } else {
        // Reached when the queue held neither a declaration nor a colour or alpha part.
        return IFX_E_INVALID_POINTER;
    }
    // malloc(0) may return null, which would be taken for a lack of memory, so at least one byte
    // is requested.
    std::uint8_t* buffer = static_cast<std::uint8_t*>(std::malloc(out.empty() ? 1 : out.size()));
    if (!buffer)
        return IFX_E_OUT_OF_MEMORY;
    if (!out.empty())
        std::memcpy(buffer, out.data(), out.size());
    // The colour part's name is preferred, then that of the alpha part, then that of the
    // declaration.
    result.name.Assign(colour.name.IsEmpty() ? &alpha.name : &colour.name);
    if (result.name.IsEmpty())
        result.name.Assign(&declaration.d.name);
    description->name.Assign(&result.name);
    description->width = result.width;
    description->height = result.height;
    description->size = result.size;
    description->format = result.format;
    description->quality = result.quality;
    description->kind = result.kind;
    *pixels = buffer;
    return IFX_OK;
}
