// An image of pixel type P with its pixel storage. Rows are reached through a
// row table whose entry 0 is the top row; an image that makes its own storage
// keeps one block with the bottom row first, rows padded to 4 bytes (16 for
// float grey), and lives in a bitmap section when P is a bitmap type.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "image/model/CGrafPort.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImage.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"
#include "image/model/qvAllocate.h"

// Marks the construction of an image whose pixels start uncleared.
struct qvUnclearedPixels {};

template <class P> class CqvImageT : public CqvImage {
public:
    using PixelType = P;

    // Bits per pixel that decide the bitmap header: float grey never lives in
    // a bitmap section, so it asks for none.
    static constexpr int kBitsPerPixel = P::kTypeCode == 64 ? 0 : 8 * static_cast<int>(sizeof(P));

    CqvImageT() = default;
    // Own storage of width x height pixels, all 0 when clear is true.
    CqvImageT(int width, int height, bool clear, CqvMemoryManager* manager = nullptr);
    // Own storage whose pixels are left as memory gives them, even where a
    // bitmap section would clear them; only row padding is cleared. For readers
    // that write every pixel.
    CqvImageT(int width, int height, qvUnclearedPixels, CqvMemoryManager* manager = nullptr);
    // Deep copy whose storage comes from manager (null: the C heap).
    CqvImageT(const CqvImageT& source, CqvMemoryManager* manager = nullptr);
    // Deep copy of the rectangle at column x, row y; empty when it does not lie
    // wholly inside the source.
    CqvImageT(const CqvImageT& source, int x, int y, int width, int height,
              CqvMemoryManager* manager = nullptr);
    // Views of caller memory, which must outlive the image: a rectangle of a
    // buffer of bufferHeight rows stored bottom-up; of rows stored top-down; and
    // the whole buffer without a row table (see PrepareData).
    CqvImageT(int x, int y, int width, int height, int bufferHeight, int lineLength, unsigned char* buffer);
    CqvImageT(int x, int y, int width, int height, int lineLength, unsigned char* buffer);
    CqvImageT(int width, int height, int lineLength, unsigned char* pixels);
    // A copy of an image of any pixel type, converted to P by the conversion
    // rules; pixels whose source type has no rule into P are cleared. The
    // double, unsigned int and unsigned long grey types make an empty image.
    explicit CqvImageT(const CqvImage& source, CqvMemoryManager* manager = nullptr);
    ~CqvImageT() override;

    // Deep assignment; the image keeps its own memory manager.
    CqvImageT& operator=(const CqvImageT& source);
    // Every pixel set to value; row padding is left alone.
    CqvImageT& operator=(const P& value);

    CqvClonable* Clone() const override;
    std::int64_t GetSize() const override;
    int GetNumChannel() const override { return P::kNumChannel; }
    int GetNumBitsPerChannel() const override { return P::kBitsPerChannel; }
    int GetLineLength() const override { return lineLength; }
    int GetType() const override { return P::kTypeCode; }
    // A row table for an image without one (rows top-down from GetData), and
    // its release; images that have their own table ignore both.
    void PrepareData(CqvMemoryManager* manager) override;
    void ReleaseData() override;
    const void* GetBitmapBits() const override { return data; }
    HBITMAP GetHBMP() const override { return hbmp; }
    CGrafPort* GetGWorld() const override;

    // Whole-pixel geometry. Crop gives an empty image for a rectangle that is
    // not wholly inside; turns and transforms draw from the C heap.
    CqvImage* Crop(int x, int y, int width, int height, CqvMemoryManager* manager) const override;
    CqvImage* TurnLeft() const override;
    CqvImage* TurnRight() const override;
    // Null for a kind outside the eight transforms.
    CqvImage* Transform(EqvImageTransform kind) const override;
    // Resampling to width x height, pixels from manager (null: the C heap).
    // Scale steps bilinearly through the whole image; CropAndScale samples the
    // real rectangle (x, y, w, h) by kind. A target of no pixels, or a source
    // without pixels, gives an empty image.
    CqvImage* Scale(int width, int height, CqvMemoryManager* manager) const override;
    CqvImage* CropAndScale(double x, double y, double w, double h, int width, int height, Tinterpolation kind,
                           CqvMemoryManager* manager) const override;
    // Reverses the order of the rows in place.
    void FlipVertical() override;
    // Pastes source with its pixel (0, 0) at (x, y), clipped to this image.
    CqvImageT& Insert(const CqvImageT& source, int x, int y);

    // Pixel-wise arithmetic by the channel rules (integers wrap, division by
    // 0 gives the channel maximum). An image operand of another size leaves
    // this image unchanged; the value-returning forms work on a heap copy.
    CqvImageT& operator+=(const CqvImageT& other);
    CqvImageT& operator-=(const CqvImageT& other);
    CqvImageT& operator*=(const CqvImageT& other);
    CqvImageT& operator/=(const CqvImageT& other);
    CqvImageT& operator+=(const P& value);
    CqvImageT& operator-=(const P& value);
    CqvImageT& operator*=(const P& value);
    CqvImageT& operator/=(const P& value);
    CqvImageT operator+(const CqvImageT& other) const;
    CqvImageT operator-(const CqvImageT& other) const;
    CqvImageT operator*(const CqvImageT& other) const;
    CqvImageT operator/(const CqvImageT& other) const;
    CqvImageT operator+(const P& value) const;
    CqvImageT operator-(const P& value) const;
    CqvImageT operator*(const P& value) const;
    CqvImageT operator/(const P& value) const;
    // Same size and the same pixel bits (padding is not compared).
    bool Equals(const CqvImageT& other) const;
    // Size tests only: width and height.
    bool operator==(const CqvImageT& other) const { return width == other.width && height == other.height; }
    bool operator!=(const CqvImageT& other) const { return !(*this == other); }

    // The sample at a real position (whole coordinates are pixel centres) by
    // the sampling kind; taps are clamped into the image. An image without
    // pixels gives a zero pixel.
    P operator()(double x, double y, Tinterpolation kind) const;
    // Pixel x of row y; no range test.
    P operator()(int x, int y) const { return RowOf(y)[x]; }

    unsigned char* GetData() { return data; }
    CqvMemoryManager* GetMemManager() const { return memManager; }
    bool IsNull() const { return width == 0 || height == 0; }
    // Row y, 0 being the top row; no checks.
    P* operator[](int y) { return rows[y]; }
    const P* operator[](int y) const { return rows[y]; }

protected:
    template <class Q> friend class CqvImageT;
    friend class CqvImage; // the in-place statics work on the rows of every type

    void init(int width, int height, bool clear, CqvMemoryManager* manager, bool uncleared = false);
    void destroy();

    // Row y of an image with or without a row table (top-down from data).
    P* RowOf(int y) const {
        return rows ? rows[y] : reinterpret_cast<P*>(data + static_cast<std::ptrdiff_t>(y) * lineLength);
    }
    // Copies the pixels of an image of the same size into this one's storage.
    void CopyPixelsFrom(const CqvImageT& source);
    // Makes this image empty (width and height 0, no storage).
    void MakeEmpty();
    // Fills this image, of the source's size, from a source of pixel type Q.
    template <class Q> void ConvertFrom(const CqvImageT<Q>& source);
    template <class Op> CqvImageT& CombineImage(const CqvImageT& other, Op op);
    template <class Op> CqvImageT& CombineValue(const P& value, Op op);
    bool HasPixels() const { return rows || data; }

    CqvImageT* BilinearScaleTo(int width, int height, CqvMemoryManager* manager) const;
    template <class F>
    void FillSampled(CqvImageT& target, double x, double y, double w, double h, F sample) const;
    // The same fills for the bilinear and kernel kinds, with each output
    // column's and row's taps and weights worked out once.
    void FillBilinear(CqvImageT& target, double x, double y, double w, double h) const;
    template <int N, void (*Weights)(float*, double, double)>
    void FillKernel(CqvImageT& target, double x, double y, double w, double h) const;

    // Samplers; the image must hold pixels.
    P GetSubPixelNearest(double x, double y) const;
    P GetSubPixelBilinear(double x, double y) const;
    P GetSubPixelBicubic(double x, double y) const;
    P GetSubPixelMitchell(double x, double y) const;
    P GetSubPixelLanczos3(double x, double y) const;
    P GetSubPixelLanczos4(double x, double y) const;
    P GetSubPixelLanczos5(double x, double y) const;
    // Weighted sums over an N x N window whose first column and row are in
    // element 0 of the index arrays; the arrays are completed and clamped into
    // the image. Weights: N row weights, then N column weights.
    P GetSubPixelConvol4x4(int* columns, int* rowIndices, const float* weights) const;
    P GetSubPixelConvol6x6(int* columns, int* rowIndices, const float* weights) const;
    P GetSubPixelConvol8x8(int* columns, int* rowIndices, const float* weights) const;
    P GetSubPixelConvol10x10(int* columns, int* rowIndices, const float* weights) const;
    P GetSubPixelConvolNxN(int* columns, int* rowIndices, const float* weights, int n) const;
    template <int N> P ConvolFixed(int* columns, int* rowIndices, const float* weights) const;
    template <int N, void (*Weights)(float*, double, double)> P KernelSample(double x, double y) const;

    // Bytes of the pixels of one row, padding excluded.
    std::size_t PixelBytes() const { return static_cast<std::size_t>(width) * sizeof(P); }

    unsigned char* data = nullptr;     // first byte of the pixel block
    unsigned char* rawBlock = nullptr; // the block as allocated (float grey)
    P** rows = nullptr;                // row table, entry 0 the top row
    std::int32_t lineLength = 0;       // bytes from one row to the next
    std::int32_t ownsData = 0;         // the image frees the pixel block
    bool ownsRows = false;             // the table was made at construction
    HBITMAP hbmp = nullptr;            // bitmap section holding the pixels
    CqvMemoryManager* memManager = nullptr;
};

template <class P>
CqvImageT<P>::CqvImageT(int w, int h, bool clear, CqvMemoryManager* manager) : CqvImage(w, h, kBitsPerPixel) {
    init(w, h, clear, manager);
}

template <class P>
CqvImageT<P>::CqvImageT(int w, int h, qvUnclearedPixels, CqvMemoryManager* manager)
    : CqvImage(w, h, kBitsPerPixel) {
    init(w, h, false, manager, true);
}

template <class P>
CqvImageT<P>::CqvImageT(const CqvImageT& source, CqvMemoryManager* manager) : CqvImage(source) {
    init(source.width, source.height, false, manager);
    CopyPixelsFrom(source);
}

template <class P>
CqvImageT<P>::CqvImageT(const CqvImageT& source, int x, int y, int w, int h, CqvMemoryManager* manager)
    : CqvImage(w, h, kBitsPerPixel) {
    const bool inside = w > 0 && h > 0 && x >= 0 && y >= 0 &&
                        static_cast<std::int64_t>(x) + w <= source.width &&
                        static_cast<std::int64_t>(y) + h <= source.height;
    if (!inside) {
        MakeEmpty();
        return;
    }
    init(w, h, false, manager);
    if (!data || (!source.rows && !source.data))
        return;
    const std::size_t bytes = static_cast<std::size_t>(w) * sizeof(P);
    for (int r = 0; r < h; ++r)
        std::memcpy(rows[r], source.RowOf(y + r) + x, bytes);
}

template <class P>
CqvImageT<P>::CqvImageT(int x, int y, int w, int h, int bufferHeight, int lineBytes, unsigned char* buffer) {
    lineLength = lineBytes;
    if (w <= 0 || h <= 0) {
        MakeEmpty();
        return;
    }
    rows = static_cast<P**>(AllocateFrom(static_cast<std::size_t>(h) * sizeof(P*), nullptr));
    if (!rows) {
        MakeEmpty();
        return;
    }
    width = w;
    height = h;
    ownsRows = true;
    for (int r = 0; r < h; ++r) {
        const std::ptrdiff_t line = static_cast<std::ptrdiff_t>(bufferHeight) - 1 - y - r;
        rows[r] =
            reinterpret_cast<P*>(buffer + line * lineBytes + static_cast<std::ptrdiff_t>(x) * sizeof(P));
    }
    data = reinterpret_cast<unsigned char*>(rows[0]);
}

template <class P> CqvImageT<P>::CqvImageT(int x, int y, int w, int h, int lineBytes, unsigned char* buffer) {
    lineLength = lineBytes;
    if (w <= 0 || h <= 0) {
        MakeEmpty();
        return;
    }
    rows = static_cast<P**>(AllocateFrom(static_cast<std::size_t>(h) * sizeof(P*), nullptr));
    if (!rows) {
        MakeEmpty();
        return;
    }
    width = w;
    height = h;
    ownsRows = true;
    for (int r = 0; r < h; ++r) {
        const std::ptrdiff_t line = static_cast<std::ptrdiff_t>(y) + r;
        rows[r] =
            reinterpret_cast<P*>(buffer + line * lineBytes + static_cast<std::ptrdiff_t>(x) * sizeof(P));
    }
    data = reinterpret_cast<unsigned char*>(rows[0]);
}

template <class P> CqvImageT<P>::CqvImageT(int w, int h, int lineBytes, unsigned char* pixels) {
    if (w <= 0 || h <= 0) {
        MakeEmpty();
        return;
    }
    width = w;
    height = h;
    lineLength = lineBytes;
    data = pixels;
}

template <class P> CqvImageT<P>::~CqvImageT() {
    destroy();
}

template <class P> void CqvImageT<P>::MakeEmpty() {
    destroy();
    width = 0;
    height = 0;
}

template <class P>
void CqvImageT<P>::init(int w, int h, bool clear, CqvMemoryManager* manager, bool uncleared) {
    if (w > 0 && h > 0) {
        width = w;
        height = h;
    } else {
        width = 0;
        height = 0;
    }
    memManager = manager;
    data = nullptr;
    rawBlock = nullptr;
    rows = nullptr;
    hbmp = nullptr;
    ownsData = 0;
    ownsRows = false;

    constexpr bool isFloat = P::kTypeCode == 64;
    const std::int64_t pixelBytes = static_cast<std::int64_t>(width) * static_cast<std::int64_t>(sizeof(P));
    const std::int64_t line = isFloat ? (pixelBytes + 15) / 16 * 16 : (pixelBytes + 3) / 4 * 4;
    if (line > INT_MAX) {
        MakeEmpty();
        return;
    }
    lineLength = static_cast<std::int32_t>(line);
    if (width == 0)
        return; // no pixels, no table

    // In 64 bits: a row size times the height does not fit in an int.
    const std::size_t blockBytes = static_cast<std::size_t>(line) * static_cast<std::size_t>(height);
    try {
        if (bmi) {
            std::unique_ptr<CpfDibSection> section = CpfDibSection::Create(bmi, !uncleared);
            if (section && section->Stride() == static_cast<std::size_t>(line)) {
                data = static_cast<unsigned char*>(section->Bits());
                hbmp = section.release();
            }
        }
        if (!data) {
            const std::size_t extra = isFloat ? 15 : 0;
            void* block = AllocateFrom(blockBytes + extra, memManager);
            if (!block) {
                MakeEmpty();
                return;
            }
            ownsData = 1;
            if constexpr (isFloat) {
                rawBlock = static_cast<unsigned char*>(block);
                const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
                data = rawBlock + ((16 - address % 16) % 16);
            } else {
                data = static_cast<unsigned char*>(block);
            }
        }
        rows = static_cast<P**>(AllocateFrom(static_cast<std::size_t>(height) * sizeof(P*), memManager));
        if (!rows) {
            MakeEmpty();
            return;
        }
        ownsRows = true;
        for (int k = 0; k < height; ++k)
            rows[height - 1 - k] = reinterpret_cast<P*>(data + static_cast<std::size_t>(k) * line);
        if (clear) {
            std::memset(data, 0, blockBytes);
        } else if (uncleared && line > pixelBytes) {
            // The reader writes the pixels, not the padding that savers copy.
            for (int k = 0; k < height; ++k)
                std::memset(data + static_cast<std::size_t>(k) * line + pixelBytes, 0,
                            static_cast<std::size_t>(line - pixelBytes));
        }
    } catch (...) {
        // A pool at its limit: give back what was had, then let it pass.
        MakeEmpty();
        throw;
    }
}

template <class P> void CqvImageT<P>::destroy() {
    if constexpr (P::kTypeCode == 64)
        data = rawBlock;
    // A table made by PrepareData and never released goes too.
    const bool freeRows = rows != nullptr;
    if (memManager) {
        if (freeRows)
            ReleaseTo(rows, memManager);
        if (ownsData && data)
            ReleaseTo(data, memManager);
        memManager = nullptr;
    } else {
        if (ownsData)
            ReleaseTo(data, nullptr);
        if (freeRows)
            ReleaseTo(rows, nullptr);
    }
    data = nullptr;
    rawBlock = nullptr;
    rows = nullptr;
    ownsData = 0;
    ownsRows = false;
    if (hbmp) {
        delete hbmp;
        hbmp = nullptr;
    }
}

template <class P> void CqvImageT<P>::CopyPixelsFrom(const CqvImageT& source) {
    if (!data || source.width != width || source.height != height || (!source.rows && !source.data))
        return;
    // One move for a block that the source made itself; a view's rows need not
    // lie in one block, so they are copied one by one.
    const bool ownBlock = (source.ownsData || source.hbmp) && source.rows && source.lineLength == lineLength;
    if (ownBlock) {
        std::memcpy(data, source.data,
                    static_cast<std::size_t>(lineLength) * static_cast<std::size_t>(height));
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(P);
    for (int y = 0; y < height; ++y)
        std::memcpy(rows[y], source.RowOf(y), bytes);
}

template <class P> CqvImageT<P>& CqvImageT<P>::operator=(const CqvImageT& source) {
    if (this == &source)
        return *this;
    CqvImage::operator=(source);
    CqvMemoryManager* manager = memManager;
    destroy();
    init(source.width, source.height, false, manager);
    CopyPixelsFrom(source);
    return *this;
}

template <class P> CqvImageT<P>& CqvImageT<P>::operator=(const P& value) {
    if (!rows && !data)
        return *this;
    for (int y = 0; y < height; ++y) {
        P* row = RowOf(y);
        for (int x = 0; x < width; ++x)
            row[x] = value;
    }
    return *this;
}

template <class P> CqvClonable* CqvImageT<P>::Clone() const {
    return new (std::nothrow) CqvImageT(*this);
}

template <class P> std::int64_t CqvImageT<P>::GetSize() const {
    return static_cast<std::int64_t>(sizeof(CqvImageT<P>)) + HeaderSize(bmi) +
           static_cast<std::int64_t>(lineLength) * height;
}

template <class P> void CqvImageT<P>::PrepareData(CqvMemoryManager* manager) {
    if (rows)
        return;
    if (manager)
        memManager = manager;
    if (height <= 0 || !data)
        return;
    rows = static_cast<P**>(AllocateFrom(static_cast<std::size_t>(height) * sizeof(P*), memManager));
    if (!rows)
        return;
    for (int y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<P*>(data + static_cast<std::ptrdiff_t>(y) * lineLength);
    ownsRows = false;
}

template <class P> void CqvImageT<P>::ReleaseData() {
    if (ownsRows || !rows)
        return;
    ReleaseTo(rows, memManager);
    rows = nullptr;
}

extern template class CqvImageT<CqvGrayT<unsigned char>>;
extern template class CqvImageT<CqvColor>;
extern template class CqvImageT<CqvRGBA>;
extern template class CqvImageT<CqvGrayT<unsigned short>>;
extern template class CqvImageT<CqvColor16>;
extern template class CqvImageT<CqvRGBA16>;
extern template class CqvImageT<CqvGrayT<float>>;
extern template class CqvImageT<CqvGrayT<double>>;
extern template class CqvImageT<CqvGrayT<unsigned int>>;
extern template class CqvImageT<CqvGrayT<unsigned long>>;
