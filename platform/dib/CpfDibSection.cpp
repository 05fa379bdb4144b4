/*
 * Allocates the pixel buffer and copies the colour table for an uncompressed bitmap described by a
 * BITMAPINFOHEADER. Create checks the header, sizes the data with RowStride and ColorCount, and
 * gives null for a refused header or failed allocation. The section owns its buffer, so an early
 * return after allocation releases it through the destructor.
 */
#include "platform/dib/CpfDibSection.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr std::size_t kBitsAlignment = 16;

bool ValidDepth(unsigned bitCount) {
    switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

} // namespace

std::size_t CpfDibSection::RowStride(std::int64_t width, unsigned bitCount) {
    if (width <= 0 || bitCount == 0)
        return 0;
    const std::uint64_t bits = static_cast<std::uint64_t>(width) * bitCount;
    // Rows are padded to whole 32-bit words: 10 pixels of 24 bits are 240 bits, giving 8 words or
    // 32 bytes.
    const std::uint64_t bytes = ((bits + 31) / 32) * 4;
    if (bytes > std::numeric_limits<std::size_t>::max())
        return 0;
    return static_cast<std::size_t>(bytes);
}

std::size_t CpfDibSection::ColorCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0)
        return header.biClrUsed;
    // A zero count means a full palette at these depths, such as 16 entries for 4 bits.
    if (header.biBitCount <= 8)
        return std::size_t{1} << header.biBitCount;
    return 0;
}

std::unique_ptr<CpfDibSection> CpfDibSection::Create(const BITMAPINFOHEADER* header, bool clear) {
    if (!header || header->biSize < sizeof(BITMAPINFOHEADER) || header->biCompression != BI_RGB)
        return nullptr;
    if (header->biWidth <= 0 || header->biHeight == 0 || !ValidDepth(header->biBitCount))
        return nullptr;
    const std::size_t colors = ColorCount(*header);
    if (header->biBitCount <= 8 && colors > (std::size_t{1} << header->biBitCount))
        return nullptr;

    const std::size_t stride = RowStride(header->biWidth, header->biBitCount);
    // Negative heights mark top-down images. Widening before negation keeps the lowest 32-bit
    // value from overflowing.
    const std::uint64_t rows =
        header->biHeight < 0 ? -static_cast<std::int64_t>(header->biHeight) : header->biHeight;
    // The header records the image size in 32 bits; a larger section cannot be described.
    if (stride == 0 || rows > std::numeric_limits<std::uint32_t>::max() / stride)
        return nullptr;
    const std::size_t size = stride * static_cast<std::size_t>(rows);

    std::unique_ptr<CpfDibSection> section(new (std::nothrow) CpfDibSection);
    if (!section)
        return nullptr;
    // aligned_alloc wants a multiple of the alignment, so 20 bytes become 32; m_size keeps the 20.
    const std::size_t rounded = (size + kBitsAlignment - 1) / kBitsAlignment * kBitsAlignment;
    section->m_bits = std::aligned_alloc(kBitsAlignment, rounded);
    if (!section->m_bits)
        return nullptr;
    if (clear)
        std::memset(section->m_bits, 0, rounded);

    section->m_header = *header;
    // Only the basic header is stored, even if the caller's was longer.
    section->m_header.biSize = sizeof(BITMAPINFOHEADER);
    section->m_stride = stride;
    section->m_size = size;
    try {
        // The table starts after biSize bytes, which may exceed the basic header's size.
        const RGBQUAD* table =
            reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const unsigned char*>(header) + header->biSize);
        section->m_colors.assign(table, table + colors);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return section;
}

CpfDibSection::~CpfDibSection() {
    std::free(m_bits);
}
