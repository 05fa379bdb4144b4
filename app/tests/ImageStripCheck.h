// Reads back a painted image strip: each shot's cell is scrolled into view
// and painted, then its image must show the photograph's grey level and its
// caption must carry dark name ink on its white band.
#pragma once

#include "platform/gfx/CpfWindowSurface.h"
#include "toolkit/views/CqvImageStripView.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>

namespace stripcheck {

// grey: the photograph's level on every channel, by shot id.
inline void ExpectCellsDrawn(CqvImageStripView& strip, const std::map<std::int32_t, int>& grey) {
    for (const auto& [id, level] : grey) {
        SCOPED_TRACE(::testing::Message() << "shot " << id);
        CqvRect cell;
        ASSERT_TRUE(strip.GetThumbnailRect(id, cell));
        strip.ScrollToShot(id);
        strip.RedrawNow(nullptr);
        const QImage* surface = CpfWindowSurface::ImageOf(strip.GetWnd());
        ASSERT_NE(surface, nullptr);
        const CqvPoint scroll = strip.GetScrollPosition();
        const CqvRect r(cell.left - scroll.x, cell.top - scroll.y, cell.right - scroll.x, cell.bottom - scroll.y);
        ASSERT_GE(r.left, 0);
        ASSERT_GE(r.top, 0);
        ASSERT_LE(r.bottom + strip.GetCaptionHeight(), surface->height());
        ASSERT_GT(strip.GetCaptionHeight(), 5);

        int off = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x) {
                const QRgb p = surface->pixel(x, y);
                if (std::abs(qRed(p) - level) > 2 || std::abs(qGreen(p) - level) > 2 ||
                    std::abs(qBlue(p) - level) > 2)
                    ++off;
            }
        EXPECT_EQ(off, 0) << "the photograph fills its cell";

        int white = 0, ink = 0;
        for (int y = r.bottom + 1; y < r.bottom + strip.GetCaptionHeight() + 2; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const QRgb p = surface->pixel(x, y) & 0xFFFFFFu;
                if (p == 0xFFFFFFu)
                    ++white;
                else if (qGray(p) < 128)
                    ++ink;
            }
        EXPECT_GT(white, 0) << "the caption band";
        EXPECT_GT(ink, 10) << "the name";
    }
}

} // namespace stripcheck
