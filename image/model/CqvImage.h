// The abstract image: size and an optional bitmap header, with the virtual
// operations that callers use without knowing the pixel type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "image/core/CqvCachedObject.h"
#include "image/core/CqvClonable.h"
#include "platform/dib/CpfDibSection.h"

class CqvMemoryManager;
struct CGrafPort;
template <class P> class CqvImageT;

class CqvImage : public CqvCachedObject, public CqvClonable {
public:
    // Sampling kinds; every other value samples as Nearest.
    enum Tinterpolation {
        Nearest = 1,
        Bilinear = 2,
        Bicubic = 3,
        Mitchell = 4,
        Lanczos3 = 5,
        Lanczos4 = 6,
        Lanczos5 = 7
    };

    // Whole-pixel turns and mirrors.
    enum EqvImageTransform {
        TransformTurnRight = 0,
        TransformTranspose = 1,
        TransformTurnLeft = 2,
        TransformTransverse = 3,
        TransformHalfTurn = 4,
        TransformFlipHorizontal = 5,
        TransformFlipVertical = 6,
        TransformFlipBoth = 7
    };

    CqvImage();
    CqvImage(const CqvImage& other);
    // A bitmap header is built for 8, 24 and 32 bits per pixel only.
    CqvImage(int width, int height, int bitsPerPixel);
    CqvImage& operator=(const CqvImage& other);
    ~CqvImage() override;

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    BITMAPINFOHEADER* GetBMI() const { return bmi; }

    // The object, the header with its colour table, and (in the typed images)
    // the pixel block; the row table is not counted.
    std::int64_t GetSize() const override;
    virtual int GetNumChannel() const = 0;
    virtual int GetNumBitsPerChannel() const = 0;
    virtual int GetLineLength() const = 0;
    virtual int GetType() const = 0;
    virtual void PrepareData(CqvMemoryManager* manager) = 0;
    virtual void ReleaseData() = 0;
    // Each of these makes a new image of the same pixel type, owned by the caller.
    virtual CqvImage* Crop(int x, int y, int width, int height, CqvMemoryManager* manager) const = 0;
    virtual CqvImage* Scale(int width, int height, CqvMemoryManager* manager) const = 0;
    virtual CqvImage* CropAndScale(double x, double y, double w, double h, int width, int height,
                                   Tinterpolation kind, CqvMemoryManager* manager) const = 0;
    virtual CqvImage* TurnLeft() const = 0;
    virtual CqvImage* TurnRight() const = 0;
    virtual CqvImage* Transform(EqvImageTransform kind) const = 0;
    virtual void FlipVertical() = 0;
    virtual const void* GetBitmapBits() const = 0;
    virtual HBITMAP GetHBMP() const = 0;
    // A graphics-world descriptor over the image's own pixels, owned by the
    // caller (delete it); null when the pixels cannot be described so.
    virtual CGrafPort* GetGWorld() const = 0;

    // Rebuilds one video field from the other, in place; images of fewer than
    // 6 rows and of other than the 8- and 16-bit types are left alone.
    static void DeInterlace(CqvImage& image, bool keepEvenLines, bool twoLineAverage);
    // Exchanges the first and third channels of every colour pixel; true for
    // the colour and grey types of 8 and 16 bits, false (nothing done) otherwise.
    static bool RGBtoBGR(CqvImage& image);
    // Writes 0.299 R + 0.587 G + 0.114 B of three float grey images (the red,
    // green and blue channels) into a float grey image of the same size; false,
    // with nothing written, for other types or differing sizes.
    static bool RGBtoLuma(CqvImage& luma, const CqvImage& red, const CqvImage& green, const CqvImage& blue);

protected:
    // Bytes of a header with its colour table, as counted in the image's size.
    static std::int64_t HeaderSize(const BITMAPINFOHEADER* header);

    BITMAPINFOHEADER* bmi = nullptr; // followed by its colour table; owned
    std::int32_t width = 0;
    std::int32_t height = 0;

private:
    template <class P>
    static bool DeInterlaceRows(CqvImageT<P>& image, bool keepEvenLines, bool twoLineAverage);
    static BITMAPINFOHEADER* CopyHeader(const BITMAPINFOHEADER* header);
    static void FreeHeader(BITMAPINFOHEADER* header);
};
