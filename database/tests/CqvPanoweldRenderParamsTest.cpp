/*
 * Checks the render settings and the rendering data that creates their output and mask images.
 * Sizes, channels, depth and orientation must be set before CreateOutputImage, which derives the
 * image types and dimensions from them. Images made that way belong to the data object, while one
 * passed to the constructor stays the caller's. Resetting restores the defaults and drops the
 * images.
 */
#include "database/document/CqvPanoweldRenderParams.h"
#include "image/model/CqvImageT.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(PanoweldRenderParams, ResetAllGivesTheDocumentDefaults) {
    CqvPanoweldRenderParams p;
    // Moves the fields away from their defaults, so that a field missed by the reset shows up in
    // the second round.
    auto change = [&p] {
        p.m_orientation = 4;
        p.m_renderingMode = 1;
        p.m_sharpening = 3;
        p.m_interpolation = 7;
        p.m_viewWidth = p.m_viewHeight = 640;
        p.m_outputWidth = p.m_outputHeight = 32;
        p.m_channels = 1;
        p.m_bitsPerChannel = 16;
        p.m_useAlternativeSize = true;
        p.m_alternativeWidth = p.m_alternativeHeight = 16;
        p.m_camera.m_focal = 5.0;
        p.m_panoramaFormat = 2;
        p.m_imageFormat = 3;
        p.m_includeCamera = true;
        p.m_outputFolder = "/tmp/out";
        p.m_outputFileName = "pano.jpg";
        p.m_compression = 1;
        p.m_fx = false;
        p.m_ac = p.m_fourthSwitch = p.m_br = true;
        // Comes last because it reads the fields set above. One channel with 16 bits is a
        // supported pair, so there is an image for the reset to drop.
        p.CreateOutputImage(true);
    };
    // Round 0 checks a freshly constructed object and round 1 a changed one after ResetAll; both
    // must meet the same expectations.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            change();
            ASSERT_NE(p.GetOutputImage(), nullptr);
            p.ResetAll();
        }
        EXPECT_EQ(p.m_sharpening, 1) << round;
        EXPECT_EQ(p.m_interpolation, 2);
        EXPECT_EQ(p.m_channels, 3);
        EXPECT_EQ(p.m_bitsPerChannel, 8);
        EXPECT_TRUE(p.m_fx);
        EXPECT_EQ(p.m_orientation, 0);
        EXPECT_EQ(p.m_renderingMode, 0);
        EXPECT_EQ(p.m_viewWidth + p.m_viewHeight + p.m_outputWidth + p.m_outputHeight, 0);
        EXPECT_FALSE(p.m_useAlternativeSize);
        EXPECT_EQ(p.m_camera, CqvCameraParameters());
        EXPECT_EQ(p.m_panoramaFormat + p.m_imageFormat + p.m_compression, 0);
        EXPECT_FALSE(p.m_includeCamera || p.m_ac || p.m_fourthSwitch || p.m_br);
        EXPECT_TRUE(p.m_outputFolder.IsEmpty());
        EXPECT_TRUE(p.m_outputFileName.IsEmpty());
        EXPECT_EQ(p.GetOutputImage(), nullptr);
        EXPECT_EQ(p.GetMaskImage(), nullptr);
    }
    // The alternative size is not a reset value.
    EXPECT_EQ(p.m_alternativeWidth, 16);
}

TEST(PanoweldRenderParams, OutputImageTypeAndOrientation) {
    // Type 0 means that no image is expected. The mask is grey with the output's depth and does
    // not depend on the channel count: two channels with 8 bits give no output but still a mask,
    // while 12 bits give neither.
    struct Case {
        int channels, bits, orientation;
        bool alternative;
        int type, width, height, maskType;
    } cases[] = {
        {1, 8, 0, false, 1, 200, 100, 1},   {1, 16, 0, false, 8, 200, 100, 8},
        {3, 8, 0, false, 2, 200, 100, 1},   {3, 16, 3, false, 16, 200, 100, 8},
        {4, 8, 2, false, 4, 100, 200, 1},   {4, 16, 1, false, 32, 100, 200, 8},
        {4, 16, 5, false, 32, 100, 200, 8}, {3, 8, 4, false, 2, 100, 200, 1},
        {3, 8, 6, false, 2, 200, 100, 1},   {3, 8, 1, true, 2, 30, 50, 1},
        {2, 8, 0, false, 0, 0, 0, 1},       {3, 12, 0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CpwRenderingData data;
        // Orientations 1, 2, 4 and 5 swap the sides, so 200 by 100 becomes 100 by 200; 0, 3 and 6
        // keep them. The swap applies to the alternative size too: 50 by 30 in orientation 1 gives
        // 30 by 50.
        data.m_outputWidth = 200;
        data.m_outputHeight = 100;
        data.m_alternativeWidth = 50;
        data.m_alternativeHeight = 30;
        data.m_useAlternativeSize = c.alternative;
        data.m_channels = c.channels;
        data.m_bitsPerChannel = c.bits;
        data.m_orientation = c.orientation;
        data.CreateOutputImage(true);
        const CqvImage* out = data.GetOutputImage();
        const CqvImage* mask = data.GetMaskImage();
        SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.bits << " bits, orientation "
                                        << c.orientation << (c.alternative ? ", alternative" : ""));
        // Ownership is reported even in the rows where no output image could be made.
        EXPECT_TRUE(data.OwnsOutputImage());
        if (c.type == 0) {
            EXPECT_EQ(out, nullptr);
        } else {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(out->GetType(), c.type);
            EXPECT_EQ(out->GetWidth(), c.width);
            EXPECT_EQ(out->GetHeight(), c.height);
        }
        if (c.maskType == 0) {
            EXPECT_EQ(mask, nullptr);
        } else {
            ASSERT_NE(mask, nullptr);
            EXPECT_EQ(mask->GetType(), c.maskType);
        }
    }
}

TEST(PanoweldRenderParams, NoOutputSizeNoImageAndCallerImagesStayAlive) {
    CpwRenderingData empty;
    // With width and height left at zero, neither image is created, not even the mask.
    empty.CreateOutputImage(true);
    EXPECT_EQ(empty.GetOutputImage(), nullptr);
    EXPECT_EQ(empty.GetMaskImage(), nullptr);

    // Declared outside the blocks below so that it outlives every data object that borrows it.
    CqvImageT<CqvColor> mine(8, 8, true);
    {
        CpwRenderingData data(&mine);
        EXPECT_EQ(data.GetOutputImage(), &mine);
        EXPECT_FALSE(data.OwnsOutputImage());
        // For a borrowed image this only forgets the pointer; the pixels remain with the caller.
        data.ReleaseOutputImage();
        EXPECT_EQ(data.GetOutputImage(), nullptr);
    }
    {
        CpwRenderingData data(&mine);
        data.Reset(); // destruction after a reset must not touch the caller's image either
    }
    { CpwRenderingData data(&mine); }
    EXPECT_EQ(mine.GetWidth(), 8); // still alive (the sanitizer build would catch a free)
}

} // namespace
