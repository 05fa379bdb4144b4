// Device-independent bitmap sections: a 40-byte header in the standard bitmap
// layout, an optional colour table, and pixel memory owned by the section.
// Rows are padded to 4 bytes; a positive height means bottom-up rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct BITMAPINFOHEADER {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40, "bitmap header must keep its 40-byte layout");

struct RGBQUAD {
    std::uint8_t rgbBlue;
    std::uint8_t rgbGreen;
    std::uint8_t rgbRed;
    std::uint8_t rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4, "colour table entries are 4 bytes");

constexpr std::uint32_t BI_RGB = 0;

class CpfDibSection {
public:
    // Makes a section from a header followed in memory by its colour table (the
    // number of entries is biClrUsed, or 2^biBitCount when that is 0 and the depth
    // is 8 bits or less). Pixels start zeroed unless clear is false (for a caller
    // that writes every byte itself). Null for a header that describes no valid
    // uncompressed bitmap, one whose pixels exceed 32-bit size, or when memory runs
    // out.
    static std::unique_ptr<CpfDibSection> Create(const BITMAPINFOHEADER* header, bool clear = true);

    ~CpfDibSection();
    CpfDibSection(const CpfDibSection&) = delete;
    CpfDibSection& operator=(const CpfDibSection&) = delete;

    const BITMAPINFOHEADER& Header() const { return m_header; }
    const std::vector<RGBQUAD>& ColorTable() const { return m_colors; }
    void* Bits() { return m_bits; }
    const void* Bits() const { return m_bits; }
    std::size_t Stride() const { return m_stride; }
    std::size_t ImageSize() const { return m_size; }

    // Bytes of one row for a width and depth, padded to 4 bytes; 0 on overflow.
    static std::size_t RowStride(std::int64_t width, unsigned bitCount);
    // Colour-table entries that follow a header.
    static std::size_t ColorCount(const BITMAPINFOHEADER& header);

private:
    CpfDibSection() = default;

    BITMAPINFOHEADER m_header{};
    std::vector<RGBQUAD> m_colors;
    void* m_bits = nullptr;
    std::size_t m_stride = 0;
    std::size_t m_size = 0;
};

// The handle by which images refer to their section.
using HBITMAP = CpfDibSection*;
