// Whole-pixel geometry of CqvImageT: crop, insert, turns, transforms, flip and
// the graphics-world descriptor. Included by CqvImageT.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "image/model/CqvImageT.h"

template <class P> CqvImage* CqvImageT<P>::Crop(int x, int y, int w, int h, CqvMemoryManager* manager) const {
    return new (std::nothrow) CqvImageT(*this, x, y, w, h, manager);
}

template <class P> CqvImageT<P>& CqvImageT<P>::Insert(const CqvImageT& source, int x, int y) {
    if (&source == this)
        return *this;
    if ((!rows && !data) || (!source.rows && !source.data))
        return *this;
    // In 64 bits: positions far outside must not overflow the clipping.
    const std::int64_t sx = std::max<std::int64_t>(0, -static_cast<std::int64_t>(x));
    const std::int64_t tx = std::max<std::int64_t>(0, x);
    const std::int64_t n = std::min<std::int64_t>(source.width - sx, width - tx);
    const std::int64_t sy = std::max<std::int64_t>(0, -static_cast<std::int64_t>(y));
    const std::int64_t ty = std::max<std::int64_t>(0, y);
    const std::int64_t m = std::min<std::int64_t>(source.height - sy, height - ty);
    if (n <= 0 || m <= 0)
        return *this;
    for (std::int64_t i = 0; i < m; ++i)
        // Two views may share one buffer, so the rows may overlap.
        std::memmove(RowOf(static_cast<int>(ty + i)) + tx, source.RowOf(static_cast<int>(sy + i)) + sx,
                     static_cast<std::size_t>(n) * sizeof(P));
    return *this;
}

template <class P> CqvImage* CqvImageT<P>::TurnLeft() const {
    return Transform(TransformTurnLeft);
}

template <class P> CqvImage* CqvImageT<P>::TurnRight() const {
    return Transform(TransformTurnRight);
}

template <class P> CqvImage* CqvImageT<P>::Transform(EqvImageTransform kind) const {
    const int k = static_cast<int>(kind);
    if (k < 0 || k > 7)
        return nullptr;
    const bool swap = k <= 3;
    CqvImageT* target =
        new (std::nothrow) CqvImageT(swap ? height : width, swap ? width : height, false, nullptr);
    if (!target || target->IsNull() || (!rows && !data))
        return target;
    const int W = width, H = height;
    if (k == TransformFlipVertical) {
        // Pixel bytes only: a view's line can be longer than the new image's.
        for (int r = 0; r < H; ++r)
            std::memcpy(target->RowOf(r), RowOf(H - 1 - r), PixelBytes());
        return target;
    }
    for (int y = 0; y < H; ++y) {
        const P* row = RowOf(y);
        for (int x = 0; x < W; ++x) {
            int tx, ty;
            switch (k) {
            case TransformTurnRight:
                tx = H - 1 - y, ty = x;
                break;
            case TransformTranspose:
                tx = y, ty = x;
                break;
            case TransformTurnLeft:
                tx = y, ty = W - 1 - x;
                break;
            case TransformTransverse:
                tx = H - 1 - y, ty = W - 1 - x;
                break;
            case TransformFlipHorizontal:
                tx = W - 1 - x, ty = y;
                break;
            default: // half turn and both mirrors
                tx = W - 1 - x, ty = H - 1 - y;
                break;
            }
            target->RowOf(ty)[tx] = row[x];
        }
    }
    return target;
}

template <class P> void CqvImageT<P>::FlipVertical() {
    if (!rows && !data)
        return;
    // Only the pixels of each row move, so a view never touches bytes beside it.
    const std::size_t bytes = PixelBytes();
    for (int r = 0; r < height / 2; ++r) {
        unsigned char* a = reinterpret_cast<unsigned char*>(RowOf(r));
        unsigned char* b = reinterpret_cast<unsigned char*>(RowOf(height - 1 - r));
        std::swap_ranges(a, a + bytes, b);
    }
}

template <class P> CGrafPort* CqvImageT<P>::GetGWorld() const {
    // The bounds are 16-bit drawing coordinates.
    if (!data || width <= 0 || height <= 0 || width > INT16_MAX || height > INT16_MAX)
        return nullptr;
    CGrafPort* world = new (std::nothrow) CGrafPort;
    if (!world)
        return nullptr;
    world->bottom = static_cast<std::int16_t>(height);
    world->right = static_cast<std::int16_t>(width);
    switch (P::kTypeCode) {
    case 1:
        world->pixelFormat = 8;
        break;
    case 2:
        world->pixelFormat = 24;
        break;
    case 4:
        world->pixelFormat = kGWorldFormatBGRA;
        break;
    default:
        world->pixelFormat = 0;
        break;
    }
    world->baseAddr = data;
    world->rowBytes = lineLength;
    return world;
}
