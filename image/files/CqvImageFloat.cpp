/*
 * Stores float images in two zlib-compressed forms and can dump one as an 8-bit picture. The raw
 * form keeps the exact pixel bytes; the byte-layer form splits each value into a whole part and
 * hundredths, compressed as two streams. Each form has one writer and one reader template, and the
 * public methods pass in a small callable that moves bytes to or from a FILE, a CqvFile or an
 * archive. Readers check the header before trusting its sizes, decode into a separate image and
 * hand its storage over with TakeStorage last, so a failed read leaves the current pixels as they
 * were.
 */
#include "image/files/CqvImageFloat.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "image/files/CqvPNMSaver.h"
#include "image/model/qvChannel.h"

namespace {

// Deflate cannot expand data by more than about 1032 to 1, so a size that
// claims more than that from the bytes at hand is a lie.
constexpr std::int64_t kMaxInflation = 1032;
constexpr std::int64_t kInflationSlack = 64;
// Streams are read in steps of this size, so a false length fails at the end
// of the file rather than in one huge allocation.
constexpr std::size_t kReadStep = std::size_t{1} << 20;

// Lines are padded to 16 bytes: a width of 5 is 20 bytes of floats and a line of 32. Computed in
// 64 bits because the width may come straight from a file.
std::int64_t FloatLineLength(std::int64_t width) {
    return (width * 4 + 15) / 16 * 16;
}

// Room for compress2: the stored form's own rule, and never less than zlib's bound.
uLongf CompressCapacity(std::int64_t rawSize) {
    // For 1000 raw bytes the own rule gives 1012 * 1.1, cut to 1113.
    const auto own = static_cast<std::uint64_t>(static_cast<double>(rawSize + 12) * 1.1);
    return static_cast<uLongf>(std::max<std::uint64_t>(own, compressBound(static_cast<uLong>(rawSize))));
}

// Ten compressed bytes may claim at most 10 * 1032 + 64 = 10384 raw bytes. Callers test this
// before allocating for the claimed size.
bool PlausibleInflation(std::int64_t rawSize, std::int64_t compressedSize) {
    return rawSize <= compressedSize * kMaxInflation + kInflationSlack;
}

// Low byte first through unsigned shifts, so the stored form is the same on any host and negative
// values shift predictably.
void PutInt(std::vector<unsigned char>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<unsigned char>(v >> (8 * k)));
}

std::int32_t GetInt(const unsigned char* bytes) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

// The callable returns how many bytes it delivered; anything short of the request is a failure.
template <class Read> bool ReadExactly(Read& read, void* buffer, std::size_t count) {
    return read(buffer, count) == count;
}

template <class Read> bool ReadInts(Read& read, std::int32_t* values, int count) {
    // Room for five integers, so count must not exceed 5; the callers ask for 4, 2 and 3.
    unsigned char bytes[20];
    if (!ReadExactly(read, bytes, static_cast<std::size_t>(count) * 4))
        return false;
    for (int k = 0; k < count; ++k)
        values[k] = GetInt(bytes + 4 * k);
    return true;
}

// The buffer grows by one step at a time, and the next step is allocated after the previous one
// has arrived in full. A count of 2.5 MiB is read as 1, 1 and 0.5 MiB.
template <class Read> bool ReadStream(Read& read, std::int64_t count, std::vector<unsigned char>& out) {
    out.clear();
    while (static_cast<std::int64_t>(out.size()) < count) {
        const std::size_t step = static_cast<std::size_t>(
            std::min<std::int64_t>(count - static_cast<std::int64_t>(out.size()), kReadStep));
        const std::size_t at = out.size();
        out.resize(at + step);
        if (!ReadExactly(read, out.data() + at, step))
            return false;
    }
    return true;
}

bool Inflate(const std::vector<unsigned char>& stream, unsigned char* target, std::int64_t size) {
    unsigned char spare = 0; // zlib wants somewhere to point for an empty output
    // On entry this is the room in target, on return the bytes produced. A stream that holds too
    // much fails in zlib; one that holds too little is caught by the comparison.
    uLongf length = static_cast<uLongf>(size);
    const int rc =
        uncompress(size ? target : &spare, &length, stream.data(), static_cast<uLong>(stream.size()));
    return rc == Z_OK && static_cast<std::int64_t>(length) == size;
}

} // namespace

CqvImageFloat::CqvImageFloat(int w, int h, bool clear, CqvMemoryManager* manager)
    : Base(w, h, clear, manager) {}

CqvImageFloat::CqvImageFloat(const CqvImageFloat& source, CqvMemoryManager* manager)
    : Base(source, manager) {}

CqvImageFloat::CqvImageFloat(const Base& source, CqvMemoryManager* manager) : Base(source, manager) {}

CqvImageFloat::CqvImageFloat(const Base& source, int x, int y, int w, int h, CqvMemoryManager* manager)
    : Base(source, x, y, w, h, manager) {}

CqvImageFloat::CqvImageFloat(int w, int h, int lineBytes, unsigned char* pixels)
    : Base(w, h, lineBytes, pixels) {}

CqvImageFloat::~CqvImageFloat() = default;

CqvImageFloat& CqvImageFloat::operator=(const CqvImageFloat& source) {
    Base::operator=(source);
    return *this;
}

CqvImageFloat& CqvImageFloat::operator=(const CqvGrayT<float>& value) {
    Base::operator=(value);
    return *this;
}

// Moves the pixel storage from other without copying pixels. other must be a different object,
// since destroy releases this image's storage before the fields are taken over.
void CqvImageFloat::TakeStorage(CqvImageFloat& other) {
    destroy();
    width = other.width;
    height = other.height;
    data = other.data;
    rawBlock = other.rawBlock;
    rows = other.rows;
    lineLength = other.lineLength;
    ownsData = other.ownsData;
    ownsRows = other.ownsRows;
    hbmp = other.hbmp;
    memManager = other.memManager;
    // Both images now name the same storage; clearing the pointers and ownership flags keeps
    // other's destructor from releasing it.
    other.data = other.rawBlock = nullptr;
    other.rows = nullptr;
    other.hbmp = nullptr;
    other.memManager = nullptr;
    other.ownsData = 0;
    other.ownsRows = false;
    other.width = other.height = 0;
}

// ---- Raw form ----

unsigned char* CqvImageFloat::CompressPixels(int& rawSize, int& compressedSize, int level) const {
    const std::int64_t line = FloatLineLength(std::max(width, 0));
    const std::int64_t raw = line * std::max(height, 0);
    // Both sizes are stored as 32-bit integers, so a larger image is refused. An image without
    // pixels is accepted when its raw size is 0.
    if (raw > INT32_MAX || (raw > 0 && !HasPixels()))
        return nullptr;
    // The buffer as an image of its own lays it out: bottom line first, the
    // padding zeroed rather than whatever memory held.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(raw), 0);
    // Line k of the buffer is image row height - 1 - k. Copying just the pixel bytes leaves the
    // padding at zero, so equal images give equal buffers.
    for (int k = 0; k < height; ++k)
        std::memcpy(buffer.data() + k * line, RowOf(height - 1 - k), PixelBytes());
    const uLongf capacity = CompressCapacity(raw);
    std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[capacity]);
    if (!out)
        return nullptr;
    // compress2 reads the capacity from this variable and replaces it with the compressed length.
    uLongf length = capacity;
    if (compress2(out.get(), &length, buffer.data(), static_cast<uLong>(raw), level) != Z_OK ||
        length > INT32_MAX)
        return nullptr;
    rawSize = static_cast<int>(raw);
    compressedSize = static_cast<int>(length);
    return out.release();
}

// Builds the image in fresh and swaps it in after the stream has inflated to exactly rawSize
// bytes. Width and height must be both zero or both positive.
bool CqvImageFloat::DecompressPixels(const unsigned char* bytes, int rawSize, int compressedSize, int w,
                                     int h) {
    if (!bytes || w < 0 || h < 0 || (w == 0) != (h == 0) || compressedSize <= 0)
        return false;
    // The sizes have to agree with each other: 5 by 3 pixels means lines of 32 bytes, so rawSize
    // must be 96.
    if (FloatLineLength(w) * h != rawSize || !PlausibleInflation(rawSize, compressedSize))
        return false;
    const std::vector<unsigned char> stream(bytes, bytes + compressedSize);
    CqvImageFloat fresh(w, h, true, nullptr);
    // The stream is inflated straight into the new image's memory, which works only if its real
    // line length is the one the stored form assumes.
    if (rawSize > 0 && (fresh.IsNull() || fresh.lineLength * static_cast<std::int64_t>(h) != rawSize))
        return false;
    if (!Inflate(stream, fresh.data, rawSize))
        return false;
    TakeStorage(fresh);
    return true;
}

// write takes a pointer and a count and returns whether it succeeded. Compression runs first
// because the 16-byte header of width, height, raw size and compressed size needs the result.
template <class Write> bool CqvImageFloat::WriteRaw(Write write, int level) const {
    int rawSize = 0, compressedSize = 0;
    std::unique_ptr<unsigned char[]> bytes(CompressPixels(rawSize, compressedSize, level));
    if (!bytes)
        return false;
    std::vector<unsigned char> header;
    for (std::int32_t v : {width, height, rawSize, compressedSize})
        PutInt(header, v);
    return write(header.data(), header.size()) &&
           write(bytes.get(), static_cast<std::size_t>(compressedSize));
}

// read fills a buffer and returns the number of bytes delivered. On success the source has been
// consumed up to the end of the compressed stream and no further.
template <class Read> bool CqvImageFloat::ReadRaw(Read read) {
    std::int32_t head[4];
    if (!ReadInts(read, head, 4))
        return false;
    const auto [w, h, rawSize, compressedSize] = head;
    // DecompressPixels repeats these tests, but here they keep a bad header from causing a long
    // read of stream data.
    if (w < 0 || h < 0 || compressedSize <= 0 || FloatLineLength(w) * h != rawSize ||
        !PlausibleInflation(rawSize, compressedSize))
        return false;
    std::vector<unsigned char> stream;
    if (!ReadStream(read, compressedSize, stream))
        return false;
    return DecompressPixels(stream.data(), rawSize, compressedSize, w, h);
}

bool CqvImageFloat::WriteCompressed(std::FILE* stream, int level) const {
    if (!stream)
        return false;
    return WriteRaw([stream](const void* p, std::size_t n) { return std::fwrite(p, 1, n, stream) == n; },
                    level);
}

bool CqvImageFloat::ReadCompressed(std::FILE* stream) {
    if (!stream)
        return false;
    // Hands back the raw count from fread, so ReadExactly sees a truncated file as a short read.
    return ReadRaw([stream](void* p, std::size_t n) { return std::fread(p, 1, n, stream); });
}

// One method for both directions, chosen by the archive's mode. Failures become exceptions since
// there is no result to return; when loading fails on bad data, the image keeps its earlier
// pixels.
void CqvImageFloat::Serialize(CqvArchive& archive) {
    if (archive.IsStoring()) {
        // Compressed first, so that a failure writes nothing.
        if (!WriteRaw(
                [&archive](const void* p, std::size_t n) {
                    archive.Write(p, n);
                    return true;
                },
                Z_DEFAULT_COMPRESSION))
            throw CqvArchiveException("float image could not be compressed");
        return;
    }
    if (!ReadRaw([&archive](void* p, std::size_t n) { return archive.Read(p, n); }))
        throw CqvArchiveException("float image data are broken");
}

// ---- Byte-layer form ----

void CqvImageFloat::SplitByteLayers(unsigned char* integerLayer, unsigned char* fractionLayer) const {
    if (!HasPixels())
        return;
    std::size_t k = 0;
    for (int y = 0; y < height; ++y) {
        const CqvGrayT<float>* row = RowOf(y);
        for (int x = 0; x < width; ++x, ++k) {
            const double v = row[x].value;
            // Magnitudes of 256 and more wrap in both bytes, as the form defines.
            unsigned char i, f;
            if (v >= 0) {
                // 2.25 becomes integer byte 2 and fraction byte 25.
                i = qv::WrapFromReal<unsigned char>(v);
                f = qv::WrapFromReal<unsigned char>((v - i) * static_cast<double>(100.0f));
            } else {
                // A fraction byte of 128 or more marks a negative value: -2.25 gives integer 2 and
                // 128 - (2 - 2.25) * 100 = 153. The sign sits in the fraction so that values
                // between -1 and 0, whose integer byte is 0, keep it.
                i = qv::WrapFromReal<unsigned char>(-v);
                f = qv::WrapFromReal<unsigned char>(static_cast<double>(128.0f) -
                                                    (i + v) * static_cast<double>(100.0f));
            }
            integerLayer[k] = i;
            fractionLayer[k] = f;
        }
    }
}

// The inverse of SplitByteLayers, to hundredths: digits beyond the second decimal place are not in
// the layers.
void CqvImageFloat::JoinByteLayers(const unsigned char* integerLayer, const unsigned char* fractionLayer) {
    if (!HasPixels())
        return;
    // The single-precision hundredth widened to double. Writing 0.01 as a double instead could
    // change the last bit of some values read back.
    constexpr double kHundredth = 0.01f;
    std::size_t k = 0;
    for (int y = 0; y < height; ++y) {
        CqvGrayT<float>* row = RowOf(y);
        for (int x = 0; x < width; ++x, ++k) {
            const int i = integerLayer[k];
            const int f = fractionLayer[k];
            // Bytes 2 and 153 give -2 - 25 * 0.01, about -2.25; bytes 2 and 25 give about 2.25.
            const double v = f >= 128 ? -i - (f - 128) * kHundredth : i + f * kHundredth;
            row[x].value = static_cast<float>(v);
        }
    }
}

// Follows WriteRaw's contract for write, but the layer size is plain width * height, as the layers
// carry no line padding.
template <class Write> bool CqvImageFloat::WriteLayers(Write write, int level) const {
    const std::int64_t layer = static_cast<std::int64_t>(std::max(width, 0)) * std::max(height, 0);
    if (layer > INT32_MAX || (layer > 0 && !HasPixels()))
        return false;
    std::vector<unsigned char> integer(static_cast<std::size_t>(layer)),
        fraction(static_cast<std::size_t>(layer));
    SplitByteLayers(integer.data(), fraction.data());
    const uLongf capacity = CompressCapacity(layer);
    // Both streams share this buffer. The first takes at most one capacity, so a full capacity is
    // left behind it for the second.
    std::vector<unsigned char> streams(2 * static_cast<std::size_t>(capacity));
    uLongf first = capacity, second = capacity;
    // The second stream starts where the first ended, so the calls cannot change places: first
    // holds the real length once the first call has returned.
    if (compress2(streams.data(), &first, integer.data(), static_cast<uLong>(layer), level) != Z_OK ||
        compress2(streams.data() + first, &second, fraction.data(), static_cast<uLong>(layer), level) !=
            Z_OK ||
        first > INT32_MAX || second > INT32_MAX)
        return false;
    std::vector<unsigned char> header;
    // A 20-byte header: width, height, layer size and the lengths of the two streams.
    for (std::int64_t v :
         {std::int64_t{width}, std::int64_t{height}, layer, std::int64_t(first), std::int64_t(second)})
        PutInt(header, static_cast<std::int32_t>(v));
    // The streams lie end to end, so a single write covers both; the reader separates them by the
    // lengths in the header.
    return write(header.data(), header.size()) &&
           write(streams.data(), static_cast<std::size_t>(first + second));
}

// Reads the header that WriteLayers makes in two parts, 8 and then 12 bytes, followed by both
// streams in order.
template <class Read> bool CqvImageFloat::ReadLayers(Read read) {
    std::int32_t size[2], head[3];
    if (!ReadInts(read, size, 2) || !ReadInts(read, head, 3))
        return false;
    const auto [w, h] = size;
    const auto [layer, first, second] = head;
    // An image of 3 by 2 must state a layer of 6 bytes. Even an empty layer has a compressed
    // stream of some length, so zero or negative lengths are refused.
    if (w < 0 || h < 0 || (w == 0) != (h == 0) || static_cast<std::int64_t>(w) * h != layer || first <= 0 ||
        second <= 0 || !PlausibleInflation(layer, first) || !PlausibleInflation(layer, second))
        return false;
    std::vector<unsigned char> integerStream, fractionStream;
    if (!ReadStream(read, first, integerStream) || !ReadStream(read, second, fractionStream))
        return false;
    std::vector<unsigned char> integer(static_cast<std::size_t>(layer)),
        fraction(static_cast<std::size_t>(layer));
    if (!Inflate(integerStream, integer.data(), layer) || !Inflate(fractionStream, fraction.data(), layer))
        return false;
    // Not cleared, because JoinByteLayers writes every pixel before the storage is handed over.
    CqvImageFloat fresh(w, h, false, nullptr);
    if (layer > 0 && fresh.IsNull())
        return false;
    fresh.JoinByteLayers(integer.data(), fraction.data());
    TakeStorage(fresh);
    return true;
}

bool CqvImageFloat::WriteByteLayers(std::FILE* stream, int level) const {
    if (!stream)
        return false;
    return WriteLayers([stream](const void* p, std::size_t n) { return std::fwrite(p, 1, n, stream) == n; },
                       level);
}

bool CqvImageFloat::WriteByteLayers(CqvFile& file, int level) const {
    return WriteLayers(
        [&file](const void* p, std::size_t n) {
            file.Write(p, n);
            return true;
        },
        level);
}

bool CqvImageFloat::ReadByteLayers(std::FILE* stream) {
    if (!stream)
        return false;
    return ReadLayers([stream](void* p, std::size_t n) { return std::fread(p, 1, n, stream); });
}

// A CqvFileException becomes false, which matches the FILE version. The image is unchanged then,
// as its storage is replaced only after all reading is done.
bool CqvImageFloat::ReadByteLayers(CqvFile& file) {
    try {
        return ReadLayers([&file](void* p, std::size_t n) { return file.Read(p, n); });
    } catch (const CqvFileException&) {
        return false;
    }
}

// Stretches the finite values linearly over 0..255. With a range of -1 to 3, the value 1 becomes
// (1 + 1) / 4 * 255 = 127.5 and is stored as 127.
void CqvImageFloat::SaveNormalizedPNM(std::string path) const {
    if (width <= 0 || height <= 0 || !rows)
        return;
    // Values that are not finite take no part in the range and dump as 0.
    bool any = false;
    float smallest = 0, largest = 0;
    for (int y = 0; y < height; ++y) {
        const CqvGrayT<float>* row = (*this)[y];
        for (int x = 0; x < width; ++x) {
            const float v = row[x].value;
            if (!std::isfinite(v))
                continue;
            // The first finite value sets both ends, so the starting zeros do not widen the range
            // of an image that lies wholly above or below zero.
            if (!any || v < smallest)
                smallest = v;
            if (!any || v > largest)
                largest = v;
            any = true;
        }
    }
    // A constant image would have a range of zero, so its offset is 0 instead: a constant 5 gives
    // 5 / 5 * 255 = 255. An all-zero image divides 0 by 0, and the finite test below turns that
    // into 0.
    const double offset = smallest == largest ? 0.0 : double(smallest);
    // Subtracted in double, because the difference between two large floats of opposite sign can
    // exceed the range of float.
    const double range = double(largest) - offset;

    CqvImageT<CqvGrayT<unsigned char>> dump(width, height, true);
    if (dump.GetWidth() != width || dump.GetHeight() != height)
        return;
    for (int y = 0; y < height; ++y) {
        const CqvGrayT<float>* row = (*this)[y];
        CqvGrayT<unsigned char>* out = dump[y];
        for (int x = 0; x < width; ++x) {
            const double scaled = (double(row[x].value) - offset) / range * 255.0;
            // Truncation toward zero, kept inside the byte's range.
            out[x].value = std::isfinite(scaled) ? static_cast<unsigned char>(std::clamp(scaled, 0.0, 255.0)) : 0;
        }
    }
    CqvPNMSaver().Save(dump, CqvString(path));
}
