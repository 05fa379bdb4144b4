#include "image/model/CqvImage.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "image/model/CqvImageT.h"

namespace {

// Header plus colour table, as copied: 2^bits entries at 8 bits or less.
std::size_t CopiedHeaderBytes(const BITMAPINFOHEADER& header) {
    std::size_t bytes = sizeof(BITMAPINFOHEADER);
    if (header.biBitCount <= 8)
        bytes += sizeof(RGBQUAD) * (std::size_t{1} << header.biBitCount);
    return bytes;
}

} // namespace

CqvImage::CqvImage() = default;

CqvImage::CqvImage(const CqvImage& other)
    : CqvCachedObject(), CqvClonable(), bmi(CopyHeader(other.bmi)), width(other.width), height(other.height) {
}

CqvImage::CqvImage(int w, int h, int bitsPerPixel) : width(w), height(h) {
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return;
    const std::size_t colors = bitsPerPixel == 8 ? 256 : 0;
    void* block = ::operator new(sizeof(BITMAPINFOHEADER) + colors * sizeof(RGBQUAD), std::nothrow);
    if (!block)
        return; // without a header the pixels simply go to the heap
    BITMAPINFOHEADER* header = static_cast<BITMAPINFOHEADER*>(block);
    std::memset(header, 0, sizeof *header);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = w;
    header->biHeight = h;
    header->biPlanes = 1;
    header->biBitCount = static_cast<std::uint16_t>(bitsPerPixel);
    header->biCompression = BI_RGB;
    // Row bytes padded to 4, times the rows; left 0 when it does not fit.
    if (w > 0 && h > 0) {
        const std::int64_t row = (static_cast<std::int64_t>(w) * (bitsPerPixel / 8) + 3) / 4 * 4;
        const std::int64_t image = row * h;
        if (image <= static_cast<std::int64_t>(UINT32_MAX))
            header->biSizeImage = static_cast<std::uint32_t>(image);
    }
    header->biClrUsed = static_cast<std::uint32_t>(colors);
    RGBQUAD* table = reinterpret_cast<RGBQUAD*>(header + 1);
    for (std::size_t i = 0; i < colors; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        table[i] = RGBQUAD{v, v, v, 0};
    }
    bmi = header;
}

CqvImage& CqvImage::operator=(const CqvImage& other) {
    if (this == &other)
        return *this;
    FreeHeader(bmi);
    bmi = CopyHeader(other.bmi);
    width = other.width;
    height = other.height;
    return *this;
}

CqvImage::~CqvImage() {
    FreeHeader(bmi);
}

std::int64_t CqvImage::HeaderSize(const BITMAPINFOHEADER* header) {
    if (!header)
        return 0;
    return static_cast<std::int64_t>(sizeof(BITMAPINFOHEADER)) +
           static_cast<std::int64_t>(sizeof(RGBQUAD)) * header->biClrUsed;
}

std::int64_t CqvImage::GetSize() const {
    return static_cast<std::int64_t>(sizeof(CqvImage)) + HeaderSize(bmi);
}

BITMAPINFOHEADER* CqvImage::CopyHeader(const BITMAPINFOHEADER* header) {
    if (!header)
        return nullptr;
    const std::size_t bytes = CopiedHeaderBytes(*header);
    void* block = ::operator new(bytes, std::nothrow);
    if (!block)
        return nullptr;
    std::memcpy(block, header, bytes);
    return static_cast<BITMAPINFOHEADER*>(block);
}

void CqvImage::FreeHeader(BITMAPINFOHEADER* header) {
    ::operator delete(header);
}

namespace {

// Runs f on the typed image behind a base reference for the six 8- and 16-bit
// grey and colour types; false for every other type.
template <class F> bool WithIntegerImage(CqvImage& image, F&& f) {
    switch (image.GetType()) {
    case 1:
        return f(dynamic_cast<CqvImageT<CqvGrayT<unsigned char>>*>(&image));
    case 2:
        return f(dynamic_cast<CqvImageT<CqvColor>*>(&image));
    case 4:
        return f(dynamic_cast<CqvImageT<CqvRGBA>*>(&image));
    case 8:
        return f(dynamic_cast<CqvImageT<CqvGrayT<unsigned short>>*>(&image));
    case 16:
        return f(dynamic_cast<CqvImageT<CqvColor16>*>(&image));
    case 32:
        return f(dynamic_cast<CqvImageT<CqvRGBA16>*>(&image));
    default:
        return false;
    }
}

} // namespace

template <class P>
bool CqvImage::DeInterlaceRows(CqvImageT<P>& image, bool keepEvenLines, bool twoLineAverage) {
    const int H = image.height;
    if (H < 6 || image.width <= 0 || (!image.rows && !image.data))
        return true;
    const int W = image.width;
    const std::size_t bytes = image.PixelBytes();
    auto row = [&](int r) { return image.RowOf(r); };
    auto average = [&](int r) {
        const P* a = row(r - 1);
        const P* b = row(r + 1);
        P* t = row(r);
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < P::kNumChannel; ++c)
                t[x][c] =
                    static_cast<typename P::ChannelType>((static_cast<unsigned>(a[x][c]) + b[x][c]) >> 1);
    };
    auto fourTap = [&](int r) {
        const P* a3 = row(r - 3);
        const P* a1 = row(r - 1);
        const P* b1 = row(r + 1);
        const P* b3 = row(r + 3);
        P* t = row(r);
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < P::kNumChannel; ++c) {
                const unsigned outer = static_cast<unsigned>(a3[x][c]) + b3[x][c];
                const unsigned inner = static_cast<unsigned>(a1[x][c]) + b1[x][c];
                t[x][c] = static_cast<typename P::ChannelType>((3 * outer + 22 * inner) / 50);
            }
    };

    int first = 1;
    if (!keepEvenLines) {
        std::memcpy(row(0), row(1), bytes);
        first = 2;
    }
    int end = H;
    const bool lastRebuilt = (H % 2 == 0) == keepEvenLines;
    if (lastRebuilt) {
        std::memcpy(row(H - 1), row(H - 2), bytes);
        end = H - 1;
    }
    average(first);
    average(end - 2);
    for (int r = first + 2; r < end - 2; r += 2) {
        if (twoLineAverage)
            average(r);
        else
            fourTap(r);
    }
    return true;
}

void CqvImage::DeInterlace(CqvImage& image, bool keepEvenLines, bool twoLineAverage) {
    WithIntegerImage(
        image, [&](auto* typed) { return typed && DeInterlaceRows(*typed, keepEvenLines, twoLineAverage); });
}

bool CqvImage::RGBtoBGR(CqvImage& image) {
    return WithIntegerImage(image, [](auto* typed) {
        if (!typed)
            return false;
        using P = typename std::remove_pointer_t<decltype(typed)>::PixelType;
        if constexpr (P::kNumChannel >= 3) {
            if (typed->rows || typed->data)
                for (int y = 0; y < typed->height; ++y) {
                    P* row = typed->RowOf(y);
                    for (int x = 0; x < typed->width; ++x)
                        std::swap(row[x][0], row[x][2]);
                }
        }
        return true;
    });
}

bool CqvImage::RGBtoLuma(CqvImage& luma, const CqvImage& red, const CqvImage& green, const CqvImage& blue) {
    using Float = CqvImageT<CqvGrayT<float>>;
    for (const CqvImage* image : {static_cast<const CqvImage*>(&luma), &red, &green, &blue})
        if (image->GetType() != 64 || image->width != luma.width || image->height != luma.height)
            return false;
    auto& out = static_cast<Float&>(luma);
    const auto& r = static_cast<const Float&>(red);
    const auto& g = static_cast<const Float&>(green);
    const auto& b = static_cast<const Float&>(blue);
    if (out.IsNull() || (!out.rows && !out.data))
        return true;
    if ((!r.rows && !r.data) || (!g.rows && !g.data) || (!b.rows && !b.data))
        return false;
    for (int y = 0; y < out.height; ++y) {
        const CqvGrayT<float>* rr = r.RowOf(y);
        const CqvGrayT<float>* gr = g.RowOf(y);
        const CqvGrayT<float>* br = b.RowOf(y);
        CqvGrayT<float>* row = out.RowOf(y);
        for (int x = 0; x < out.width; ++x)
            // The single-precision weights, summed in double as the 8-bit
            // colour to float conversion does.
            row[x].value = static_cast<float>(static_cast<double>(0.299f) * rr[x].value +
                                              static_cast<double>(0.587f) * gr[x].value +
                                              static_cast<double>(0.114f) * br[x].value);
    }
    return true;
}
