/*
 * Replaces an image by a copy of another pixel type in three steps. ConvertTargetType picks the
 * target code from the mode, ConvertImage turns that code into a template type, and ConvertTo
 * checks the pixel rule and builds the copy. The old image is deleted only once the copy exists,
 * so a failure leaves the caller's pointer as it was.
 */
#include "image/model/qvConvert.h"

#include <memory>
#include <new>

#include "image/model/CqvImageT.h"

namespace qv {

int ConvertTargetType(unsigned mode, int type, int channels, int bits) {
    switch (mode) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
        return static_cast<int>(mode);
    case 3:
        if (type == 1 || type == 2)
            return type;
        // Depth is not looked at here: a 16-bit grey image becomes type 1, a 16-bit colour one
        // type 2.
        return channels < 3 ? 1 : 2;
    case 7:
        if (type == 1 || type == 2 || type == 4)
            return type;
        return channels == 3 ? 2 : channels == 1 ? 1 : 4;
    case 9:
        if (channels == 1)
            return type;
        // Combined modes such as this keep the channel depth: 8-bit colour goes to 1, 16-bit
        // colour to 8.
        return bits == 8 ? 1 : 8;
    case 18:
        if (channels == 3)
            return type;
        return bits == 8 ? 2 : 16;
    case 27:
        if (channels < 4)
            return type;
        return bits == 8 ? 2 : 16;
    case 36:
        if (channels == 4)
            return type;
        return bits == 8 ? 4 : 32;
    default:
        return type;
    }
}

} // namespace qv

namespace {

// Bridges the run-time type code to the compile-time rule table; a code not listed has no rule.
template <class T> bool HasRuleFrom(int sourceType) {
    switch (sourceType) {
    case 1:
        return qv::HasPixelRule<T, CqvGrayT<unsigned char>>();
    case 2:
        return qv::HasPixelRule<T, CqvColor>();
    case 4:
        return qv::HasPixelRule<T, CqvRGBA>();
    case 8:
        return qv::HasPixelRule<T, CqvGrayT<unsigned short>>();
    case 16:
        return qv::HasPixelRule<T, CqvColor16>();
    case 32:
        return qv::HasPixelRule<T, CqvRGBA16>();
    case 64:
        return qv::HasPixelRule<T, CqvGrayT<float>>();
    default:
        return false;
    }
}

// The converted copy, or null when there is no rule or no memory for it.
template <class T> CqvImage* ConvertTo(const CqvImage& source) {
    // Tested before anything is allocated. Float grey under mode 36, for example, is sent to type
    // 4 or 32, has no rule to either, and ends here.
    if (!HasRuleFrom<T>(source.GetType()))
        return nullptr;
    std::unique_ptr<CqvImageT<T>> target(new (std::nothrow) CqvImageT<T>(source, nullptr));
    if (!target)
        return nullptr;
    // A source without pixels may rightly give a null target, so null counts as failure only when
    // there was something to copy.
    const bool sourceHasPixels = source.GetWidth() > 0 && source.GetHeight() > 0;
    if (sourceHasPixels && target->IsNull())
        return nullptr; // the pixels could not be had
    return target.release();
}

} // namespace

bool ConvertImage(CqvImage** image, unsigned mode) {
    if (!image || !*image)
        return false;
    const CqvImage& source = **image;
    const int type = source.GetType();
    const int target =
        qv::ConvertTargetType(mode, type, source.GetNumChannel(), source.GetNumBitsPerChannel());
    // An accepted type succeeds with no copy made, so the caller's pointer stays valid.
    if (target == type)
        return true;
    CqvImage* converted = nullptr;
    switch (target) {
    case 1:
        converted = ConvertTo<CqvGrayT<unsigned char>>(source);
        break;
    case 2:
        converted = ConvertTo<CqvColor>(source);
        break;
    case 4:
        converted = ConvertTo<CqvRGBA>(source);
        break;
    case 8:
        converted = ConvertTo<CqvGrayT<unsigned short>>(source);
        break;
    case 16:
        converted = ConvertTo<CqvColor16>(source);
        break;
    case 32:
        converted = ConvertTo<CqvRGBA16>(source);
        break;
    default:
        break;
    }
    if (!converted)
        return false; // the image stays as it was
    // source refers to this object, so it must not be used after the delete; other pointers to the
    // old image dangle too.
    delete *image;
    *image = converted;
    return true;
}
