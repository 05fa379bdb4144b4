#include "image/files/TGALoader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvRGBA.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvImageFile.h"

namespace {

constexpr int kHeaderBytes = 18;
constexpr int kFooterBytes = 26;
constexpr char kSignature[] = "TRUEVISION-XFILE";

// How the stored pixels turn into image pixels.
enum class Kind { None, Mapped, Grey, True16, True24, True32 };

Kind KindOf(int imageType, int depth) {
    switch (imageType) {
    case 1:
    case 9:
        return depth == 8 ? Kind::Mapped : Kind::None;
    case 3:
    case 11:
        return depth == 8 ? Kind::Grey : Kind::None;
    case 2:
    case 10:
        return depth == 16   ? Kind::True16
               : depth == 24 ? Kind::True24
               : depth == 32 ? Kind::True32
                             : Kind::None;
    default:
        return Kind::None;
    }
}

bool IsRunLength(int imageType) {
    return imageType >= 9;
}

// Bytes of one pixel in the image the kind gives.
int OutBytes(Kind kind) {
    return kind == Kind::Grey ? 1 : kind == Kind::True32 ? 4 : 3;
}

// A 5-bit channel spread over 8 bits.
unsigned char Expand5(unsigned v) {
    return static_cast<unsigned char>(8 * v + v / 4);
}

void From555(std::uint16_t v, unsigned char* bgr) {
    bgr[0] = Expand5(v & 31);
    bgr[1] = Expand5((v >> 5) & 31);
    bgr[2] = Expand5((v >> 10) & 31);
}

// Stored pixels of one row into image pixels; false for a colour index
// beyond the map.
bool ConvertRow(Kind kind, const unsigned char* in, unsigned char* out, int count,
                const std::vector<unsigned char>& map) {
    switch (kind) {
    case Kind::Mapped: {
        const std::size_t entries = map.size() / 3;
        for (int x = 0; x < count; ++x) {
            const std::size_t index = in[x];
            if (index >= entries)
                return false;
            std::memcpy(out + 3 * x, map.data() + 3 * index, 3);
        }
        return true;
    }
    case Kind::True16:
        for (int x = 0; x < count; ++x)
            From555(qvGetLE16(in + 2 * x), out + 3 * x);
        return true;
    case Kind::Grey:
    case Kind::True24:
    case Kind::True32:
        std::memcpy(out, in, static_cast<std::size_t>(count) * OutBytes(kind));
        return true;
    default:
        return false;
    }
}

void MirrorRow(unsigned char* row, int count, int bytes) {
    for (int a = 0, b = count - 1; a < b; ++a, --b)
        for (int k = 0; k < bytes; ++k)
            std::swap(row[a * bytes + k], row[b * bytes + k]);
}

// A new image of the kind's pixel type.
CqvImage* NewImage(Kind kind, std::int64_t width, std::int64_t height) {
    switch (kind) {
    case Kind::Grey:
        return qvNewImage<CqvGrayT<unsigned char>>(width, height);
    case Kind::True32:
        return qvNewImage<CqvRGBA>(width, height);
    case Kind::None:
        return nullptr;
    default:
        return qvNewImage<CqvColor>(width, height);
    }
}

// Run-length packets may carry on from one row into the next.
struct RunState {
    int left = 0;
    bool repeat = false;
    unsigned char pixel[4] = {};
};

bool DecodeRow(std::FILE* file, RunState& state, unsigned char* row, int width, int bytes) {
    int x = 0;
    while (x < width) {
        if (state.left == 0) {
            const int h = std::fgetc(file);
            if (h == EOF)
                return false;
            state.repeat = (h & 0x80) != 0;
            state.left = (h & 0x7F) + 1;
            if (state.repeat && std::fread(state.pixel, 1, static_cast<std::size_t>(bytes), file) !=
                                    static_cast<std::size_t>(bytes))
                return false;
        }
        const int n = std::min(state.left, width - x);
        if (state.repeat) {
            for (int i = 0; i < n; ++i)
                std::memcpy(row + (x + i) * bytes, state.pixel, static_cast<std::size_t>(bytes));
        } else if (std::fread(row + x * bytes, 1, static_cast<std::size_t>(n) * bytes, file) !=
                   static_cast<std::size_t>(n) * bytes) {
            return false;
        }
        x += n;
        state.left -= n;
    }
    return true;
}

} // namespace

void TGALoader::ResetHeader() {
    m_idLength = m_colorMapType = m_imageType = 0;
    m_colorMapFirst = m_colorMapLength = 0;
    m_colorMapEntrySize = 0;
    m_xOrigin = m_yOrigin = m_width = m_height = 0;
    m_pixelDepth = m_descriptor = 0;
    m_rightToLeft = m_topToBottom = false;
}

bool TGALoader::ReadHeader(std::FILE* file) {
    ResetHeader();
    unsigned char b[kHeaderBytes];
    if (!qvReadAt(file, 0, b, sizeof b))
        return false;
    m_idLength = b[0];
    m_colorMapType = b[1];
    m_imageType = b[2];
    m_colorMapFirst = qvGetLE16(b + 3);
    m_colorMapLength = qvGetLE16(b + 5);
    m_colorMapEntrySize = b[7];
    m_xOrigin = qvGetLE16(b + 8);
    m_yOrigin = qvGetLE16(b + 10);
    m_width = qvGetLE16(b + 12);
    m_height = qvGetLE16(b + 14);
    m_pixelDepth = b[16];
    m_descriptor = b[17];
    m_rightToLeft = (m_descriptor & 0x10) != 0;
    m_topToBottom = (m_descriptor & 0x20) != 0;
    return true;
}

bool TGALoader::CanRead(std::FILE* file, const unsigned char* header, CqvString) {
    m_extensionOffset = m_developerOffset = 0;
    std::memset(m_signature, 0, sizeof m_signature);
    const std::int64_t size = qvFileSize(file);
    unsigned char footer[kFooterBytes];
    if (size >= kFooterBytes && qvReadAt(file, size - kFooterBytes, footer, sizeof footer)) {
        m_extensionOffset = qvGetLE32(footer);
        m_developerOffset = qvGetLE32(footer + 4);
        std::memcpy(m_signature, footer + 8, sizeof m_signature);
        if (std::memcmp(m_signature, kSignature, 16) == 0)
            return true;
    }
    const int type = header[2];
    return type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
}

namespace {

// What Read and ReadTile share: the pixel kind, the colour table and where
// the pixels begin.
struct Layout {
    Kind kind = Kind::None;
    int bytes = 0; // stored bytes a pixel
    std::vector<unsigned char> map;
    std::int64_t dataStart = 0;
    std::int64_t fileSize = 0;
};

// Reads the colour map of a colour-mapped file (blue, green, red triples) or
// finds the size of the map to skip; false for a file the loader refuses.
bool ReadLayout(std::FILE* file, int imageType, int depth, int idLength, int mapType, int mapLength,
                int entrySize, Layout& out) {
    out.kind = KindOf(imageType, depth);
    if (out.kind == Kind::None)
        return false;
    out.bytes = depth / 8;
    out.fileSize = qvFileSize(file);
    if (out.fileSize < 0)
        return false;
    const bool sizeKnown = entrySize == 15 || entrySize == 16 || entrySize == 24 || entrySize == 32;
    const std::int64_t mapStart = kHeaderBytes + idLength;
    const std::int64_t entryBytes = (entrySize + 7) / 8;
    if (out.kind == Kind::Mapped) {
        if (mapType != 1 || mapLength == 0 || !sizeKnown)
            return false;
        std::vector<unsigned char> raw(static_cast<std::size_t>(mapLength * entryBytes));
        if (!qvReadAt(file, mapStart, raw.data(), raw.size()))
            return false;
        out.map.resize(static_cast<std::size_t>(mapLength) * 3);
        for (int i = 0; i < mapLength; ++i) {
            const unsigned char* e = raw.data() + i * entryBytes;
            unsigned char* bgr = out.map.data() + 3 * i;
            if (entryBytes == 2)
                From555(qvGetLE16(e), bgr);
            else
                std::memcpy(bgr, e, 3);
        }
    } else if (mapLength != 0 && !sizeKnown) {
        return false; // a map of unknown entry size cannot be skipped
    }
    out.dataStart = mapStart + mapLength * entryBytes;
    return true;
}

} // namespace

CqvImage* TGALoader::Read(std::FILE* file) {
    if (!ReadHeader(file))
        return nullptr;
    Layout l;
    if (!ReadLayout(file, m_imageType, m_pixelDepth, m_idLength, m_colorMapType, m_colorMapLength,
                    m_colorMapEntrySize, l))
        return nullptr;
    const int width = m_width;
    const int height = m_height;
    const std::int64_t pixels = static_cast<std::int64_t>(width) * height;
    const bool runLength = IsRunLength(m_imageType);
    // The least the pixel data can take, before any memory is taken for it.
    const std::int64_t least = runLength ? (pixels + 127) / 128 * (1 + l.bytes) : pixels * l.bytes;
    if (l.dataStart + least > l.fileSize)
        return nullptr;
    std::unique_ptr<CqvImage> image(NewImage(l.kind, width, height));
    if (!image || fseeko(file, static_cast<off_t>(l.dataStart), SEEK_SET) != 0)
        return nullptr;

    std::vector<unsigned char> stored(static_cast<std::size_t>(width) * l.bytes);
    RunState state;
    for (int j = 0; j < height; ++j) {
        if (runLength) {
            if (!DecodeRow(file, state, stored.data(), width, l.bytes))
                return nullptr;
        } else if (std::fread(stored.data(), 1, stored.size(), file) != stored.size()) {
            return nullptr;
        }
        unsigned char* out = qvImageRow(*image, m_topToBottom ? j : height - 1 - j);
        if (!ConvertRow(l.kind, stored.data(), out, width, l.map))
            return nullptr;
        if (m_rightToLeft)
            MirrorRow(out, width, OutBytes(l.kind));
    }
    return image.release();
}

CqvImage* TGALoader::ReadTile(std::FILE* file, int x, int y, int width, int height) {
    if (!ReadHeader(file))
        return nullptr;
    if (IsRunLength(m_imageType))
        return CpqvLoader::ReadTile(file, x, y, width, height);
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || static_cast<std::int64_t>(x) + width > m_width ||
        static_cast<std::int64_t>(y) + height > m_height)
        return nullptr;
    Layout l;
    if (!ReadLayout(file, m_imageType, m_pixelDepth, m_idLength, m_colorMapType, m_colorMapLength,
                    m_colorMapEntrySize, l))
        return nullptr;
    std::unique_ptr<CqvImage> tile(NewImage(l.kind, width, height));
    if (!tile)
        return nullptr;
    // The rectangle in stored columns.
    const std::int64_t column = m_rightToLeft ? m_width - x - width : x;
    std::vector<unsigned char> stored(static_cast<std::size_t>(width) * l.bytes);
    for (int r = 0; r < height; ++r) {
        const int imageRow = y + r;
        const std::int64_t storedRow = m_topToBottom ? imageRow : m_height - 1 - imageRow;
        const std::int64_t offset = l.dataStart + (storedRow * m_width + column) * l.bytes;
        if (!qvReadAt(file, offset, stored.data(), stored.size()))
            return nullptr;
        unsigned char* out = qvImageRow(*tile, r);
        if (!ConvertRow(l.kind, stored.data(), out, width, l.map))
            return nullptr;
        if (m_rightToLeft)
            MirrorRow(out, width, OutBytes(l.kind));
    }
    return tile.release();
}
