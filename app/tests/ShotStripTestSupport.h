// What the shot-strip tests share: an open document whose database holds
// shots of solid-coloured photographs written to a temporary folder, and a
// strip of the document made at a given client size, painted on demand and
// read back pixel by pixel.
#pragma once

#include "app/views/Ctf2DShotsView.h"
#include "app/shell/CtfDoc.h"

#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/CqvThumbnail.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "image/model/CqvColor.h"
#include "kernel/kernels/CqvKernel.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/pfSystemMetrics.h"

#include <QImage>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace shotstrip {

inline bool WriteSolidPpm(const std::string& path, int width, int height, const CqvColor& c) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int i = 0; i < width * height; ++i)
        out.put(static_cast<char>(c.red)).put(static_cast<char>(c.green)).put(static_cast<char>(c.blue));
    return static_cast<bool>(out);
}

inline QRgb Rgb(const CqvColor& c) {
    return (static_cast<QRgb>(c.red) << 16) | (static_cast<QRgb>(c.green) << 8) | c.blue;
}

inline QRgb SystemRgb(int index) {
    const COLORREF c = pfGetSysColor(index);
    return (static_cast<QRgb>(pfGetRValue(c)) << 16) | (static_cast<QRgb>(pfGetGValue(c)) << 8) |
           static_cast<QRgb>(pfGetBValue(c));
}

using Picks = std::set<std::int32_t>;
// A rectangle's left, top, right and bottom, comparable and printable.
using Box = std::array<int, 4>;
inline Box BoxOf(const CqvRect& r) {
    return Box{r.left, r.top, r.right, r.bottom};
}

class ShotStripFixture : public ::testing::Test {
public:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        char pattern[] = "/tmp/tf-shotstrip-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        document = std::make_unique<CtfDoc>();
    }
    void TearDown() override {
        strip.reset();
        document.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    CqvKernel& Kernel() { return document->GetKernel(); }
    CqvDatabase* Database() { return Kernel().GetDatabase(); }

    // A shot of a solid photograph, added to the document without notification.
    std::int32_t AddShot(const std::string& name, int width, int height, const CqvColor& colour) {
        const std::string path = folder + "/" + name + ".ppm";
        EXPECT_TRUE(WriteSolidPpm(path, width, height, colour));
        auto* shot = new CqvShot;
        EXPECT_TRUE(shot->SetImage(CqvString(path.c_str()), CqvShot::kPlane));
        shot->SetName(CqvString(name.c_str()));
        return Database()->AddShot(shot, false);
    }

    // A strip of that client size, not yet filled.
    template <class Strip = Ctf2DShotsView> Strip& Make(int width, int height) {
        auto made = std::make_unique<Strip>();
        Strip& s = *made;
        strip = std::move(made);
        EXPECT_TRUE(strip->Create(nullptr, CqvRect(0, 0, width, height), 1));
        return s;
    }

    // The cell of a shot's thumbnail; all -1 without one.
    CqvRect CellOf(std::int32_t id) const {
        const CqvThumbnail* thumbnail = strip->GetThumbnail(id);
        return thumbnail ? thumbnail->GetRect() : CqvRect(-1, -1, -1, -1);
    }
    Box RectOf(std::int32_t id) const { return BoxOf(CellOf(id)); }
    Picks Picked() const {
        Picks picks;
        strip->GetPickedShots(picks);
        return picks;
    }
    // The document's shot selection, in id order.
    Picks Selected() {
        Picks out;
        CqvDequeIterator<std::int32_t> it = Kernel().GetSelection(1);
        for (it.First(); !it.IsDone(); it.Next())
            out.insert(*it.GetCurrent());
        return out;
    }

    // Paints the strip and answers its pixel.
    void Paint() { strip->RedrawNow(nullptr); }
    QRgb At(int x, int y) const {
        return CpfWindowSurface::ImageOf(strip->GetWnd())->pixel(x, y) & 0xFFFFFFu;
    }

    ClfLookAndFeelHandler looks;
    std::string folder;
    std::unique_ptr<CtfDoc> document;
    std::unique_ptr<Ctf2DShotsView> strip;
};

} // namespace shotstrip
