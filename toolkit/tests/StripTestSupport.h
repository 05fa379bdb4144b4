// What the film-strip tests share: a document kernel holding five shots with
// photographs written to a temporary folder, the preferences, and a strip
// that reaches both and counts the shot images it loads.
#pragma once

#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/views/CqvImageStripToolSelect.h"
#include "toolkit/views/CqvImageStripView.h"
#include "toolkit/drawing/CqvThumbnail.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "image/model/CqvImage.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/preferences/CqvPreferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace striptest {

// A binary PPM of red r and green g, blue growing from the top row down, so
// that turns and flips show.
inline bool WritePpm(const std::string& path, int width, int height, unsigned char r, unsigned char g) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.put(static_cast<char>(r)).put(static_cast<char>(g)).put(static_cast<char>(y * 255 / height));
    return static_cast<bool>(out);
}

class TestStrip : public CqvImageStripView {
public:
    TestStrip(CqvKernel* kernel, CqvPreferences* preferences) : kernel(kernel), preferences(preferences) {}
    CqvKernel* GetKernel() override { return kernel; }
    CqvPreferences* GetPreferences() override { return preferences; }
    CqvImage* LoadShotImage(std::int32_t shotId) override {
        ++loads;
        return CqvImageStripView::LoadShotImage(shotId);
    }
    // The strip hands its input to the selection tool when there is one.
    CqvTool* GetTool() override { return tool ? tool : CqvImageStripView::GetTool(); }

    CqvKernel* kernel;
    CqvPreferences* preferences;
    CqvTool* tool = nullptr;
    int loads = 0;
};

class StripFixture : public ::testing::Test {
public:
    // Shot sizes: four landscapes and, third, a portrait.
    static constexpr int kShots = 5;

    void SetUp() override {
        char pattern[] = "/tmp/tf-strip-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        const int sizes[kShots][2] = {{160, 120}, {160, 120}, {600, 800}, {160, 120}, {160, 120}};
        for (int i = 0; i < kShots; ++i) {
            const std::string path = folder + "/photo" + std::to_string(i) + ".ppm";
            ASSERT_TRUE(WritePpm(path, sizes[i][0], sizes[i][1], static_cast<unsigned char>(40 * i), 200));
            auto* shot = new CqvShot;
            ASSERT_TRUE(shot->SetImage(CqvString(path), CqvShot::kPlane));
            ids.push_back(kernel.GetDatabase()->AddShot(shot, false));
        }
    }
    void TearDown() override {
        strip.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // A strip of that client size, not yet filled.
    TestStrip& Make(int width, int height) {
        strip = std::make_unique<TestStrip>(&kernel, &preferences);
        EXPECT_TRUE(strip->Create(nullptr, CqvRect(0, 0, width, height), 1));
        return *strip;
    }
    CqvShot* Shot(int i) { return kernel.GetDatabase()->GetShot(ids[static_cast<std::size_t>(i)]); }
    CqvRect RectOf(int i) { return strip->GetThumbnail(ids[static_cast<std::size_t>(i)])->GetRect(); }
    std::vector<std::int32_t> Selected() {
        std::vector<std::int32_t> out;
        CqvDequeIterator<std::int32_t> it = kernel.GetSelection(CqvImageStripView::kShotSelection);
        for (it.First(); !it.IsDone(); it.Next())
            out.push_back(*it.GetCurrent());
        // In id order: the kernel keeps the newest first.
        std::sort(out.begin(), out.end());
        return out;
    }

    ClfLookAndFeelHandler looks;
    CqvKernel kernel;
    CqvPreferences preferences;
    std::string folder;
    std::vector<std::int32_t> ids;
    std::unique_ptr<TestStrip> strip;
};

} // namespace striptest
