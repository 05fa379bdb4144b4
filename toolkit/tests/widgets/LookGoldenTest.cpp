// Whole control parts against committed pictures. Antialiased text may differ
// by rounding, so each channel may be off by 2. Run with TF_UPDATE_GOLDEN=1 to
// write the pictures afresh (and look at them before committing).
#include "LookTestSupport.h"

#include "toolkit/drawing/ClfSkinLAF.h"
#include "toolkit/drawing/ClfThemeBinding.h"
#include "toolkit/drawing/ClfWindowsLAF.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using L = ClfLookAndFeel;

::testing::AssertionResult MatchesGolden(const QImage& image, const std::string& name) {
    // TF_TEST_DATA_DIR is a build-time string, so the pictures are found whatever directory the
    // test runs in.
    const std::string path = std::string(TF_TEST_DATA_DIR) + "/golden/" + name;
    // The mere presence of the variable counts, even with an empty value or 0. In that mode
    // nothing is compared and the test passes.
    if (std::getenv("TF_UPDATE_GOLDEN")) {
        image.save(QString::fromStdString(path), "PNG");
        return ::testing::AssertionSuccess();
    }
    // Converting a null image gives a null image again, so a file that can't be read still reaches
    // the null check below.
    const QImage golden = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    if (golden.isNull())
        return ::testing::AssertionFailure() << "no golden picture " << path;
    // The sizes must agree before the loop, which reads both pictures at the same coordinates.
    if (golden.size() != image.size())
        return ::testing::AssertionFailure() << "size differs from " << path;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is left out of the comparison. A red of 100 against 102 passes, 100 against
            // 103 fails.
            const QRgb a = image.pixel(x, y), b = golden.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2 ||
                std::abs(qBlue(a) - qBlue(b)) > 2)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                                     << a << " instead of " << b << " in " << path;
        }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(LookGoldenTest, CaptionedClassicButton) {
    ClfThemeBinding::Set(nullptr);
    ClfWindowsLAF look;
    LookSurface s(80, 28);
    s.draw.SetFont(CqvFont("Arial", 9, 0));
    s.draw.SetTextAntialiased(1);
    // The rectangle leaves two pixels free on each side of the 80 x 28 surface, so drawing outside
    // the button shows up in the comparison too.
    look.DrawButton(&s.draw, CqvRect(2, 2, 78, 26), CqvString("Apply"),
                    L::kEnabled | L::kWindowEnabled | L::kFaceFilled | L::kDefault | L::kFocused, 0, nullptr,
                    4, 0, false);
    EXPECT_TRUE(MatchesGolden(s.image, "captioned-button.png"));
}

TEST(LookGoldenTest, SkinButton) {
    // The folder is static state of the class, so it is set before the look is built and emptied
    // again at the end for the tests that follow.
    ClfSkinLAF::SetSkinsFolder(CqvString(std::string(TF_TEST_DATA_DIR) + "/skins/"));
    ClfSkinLAF look(CqvString("Button"));
    LookSurface s(80, 28);
    s.draw.SetFont(CqvFont("Arial", 9, 0));
    s.draw.SetTextAntialiased(1);
    look.DrawButton(&s.draw, CqvRect(2, 2, 78, 26), CqvString("Skin"),
                    L::kEnabled | L::kWindowEnabled | L::kHot, 0, nullptr, 4, 0, false);
    EXPECT_TRUE(MatchesGolden(s.image, "skin-button.png"));
    ClfSkinLAF::SetSkinsFolder(CqvString());
}
