// The converting constructor of CqvImageT: included by CqvImageT.cpp, where
// the ten pixel types are instantiated.
#pragma once

#include <type_traits>

#include "image/model/CqvImageT.h"
#include "image/model/qvConvert.h"

template <class P>
CqvImageT<P>::CqvImageT(const CqvImage& source, CqvMemoryManager* manager)
    : CqvImage(P::kTypeCode ? source.GetWidth() : 0, P::kTypeCode ? source.GetHeight() : 0,
               P::kTypeCode ? kBitsPerPixel : 0) {
    // Nothing converts into the grey types without a type code.
    if constexpr (P::kTypeCode != 0) {
        init(width, height, false, manager);
        if (!data)
            return;
        bool converted = false;
        auto from = [&](auto* typed) {
            if (typed) {
                ConvertFrom(*typed);
                converted = true;
            }
        };
        switch (source.GetType()) {
        case 1:
            from(dynamic_cast<const CqvImageT<CqvGrayT<unsigned char>>*>(&source));
            break;
        case 2:
            from(dynamic_cast<const CqvImageT<CqvColor>*>(&source));
            break;
        case 4:
            from(dynamic_cast<const CqvImageT<CqvRGBA>*>(&source));
            break;
        case 8:
            from(dynamic_cast<const CqvImageT<CqvGrayT<unsigned short>>*>(&source));
            break;
        case 16:
            from(dynamic_cast<const CqvImageT<CqvColor16>*>(&source));
            break;
        case 32:
            from(dynamic_cast<const CqvImageT<CqvRGBA16>*>(&source));
            break;
        case 64:
            from(dynamic_cast<const CqvImageT<CqvGrayT<float>>*>(&source));
            break;
        default:
            break;
        }
        // A source with no rule into P leaves no unset pixels behind.
        if (!converted)
            std::memset(data, 0, static_cast<std::size_t>(lineLength) * static_cast<std::size_t>(height));
    }
}

template <class P> template <class Q> void CqvImageT<P>::ConvertFrom(const CqvImageT<Q>& source) {
    const bool readable = source.width == width && source.height == height && (source.rows || source.data);
    if constexpr (std::is_same_v<P, Q>) {
        if (readable) {
            CopyPixelsFrom(source);
            return;
        }
    } else if constexpr (qv::HasPixelRule<P, Q>()) {
        if (readable) {
            for (int y = 0; y < height; ++y) {
                P* target = RowOf(y);
                const Q* row = source.RowOf(y);
                for (int x = 0; x < width; ++x)
                    target[x] = qv::ConvertPixel<P>(row[x]);
            }
            return;
        }
    }
    std::memset(data, 0, static_cast<std::size_t>(lineLength) * static_cast<std::size_t>(height));
}
