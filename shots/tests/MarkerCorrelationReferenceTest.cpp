// The four correlation kernels of the marker transfer against OpenCV's
// normalised correlation of the same images (committed reference values).
#include "shots/CqvMarkerTransfer.h"

#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

namespace {

using Grey8 = CqvGrayT<unsigned char>;
using GreyImage = CqvImageT<Grey8>;
using ColorImage = CqvImageT<CqvColor>;

// What the reference file holds, once parsed: the images by name and the expected correlations.
// The owning pointers make it move-only, so the test keeps one instance and reads from it by
// reference.
struct References {
    // Held by base class because grey and colour images share the one map.
    std::map<std::string, std::unique_ptr<CqvImage>> images;
    // (template, destination, size) -> window -> OpenCV's correlation.
    std::map<std::tuple<std::string, std::string, int, int>, std::map<std::pair<int, int>, double>> scores;
};

// Parses one record per text line, chosen by its first word; lines starting with any other word
// are skipped. A file that cannot be opened yields empty maps, not an error, so the caller has to
// check the counts.
References ReadReferences() {
    References refs;
    std::ifstream in(std::string(TF_TEST_DATA_DIR) + "/correlation_references.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "image") {
            std::string name;
            int w = 0, h = 0, c = 0;
            fields >> name >> w >> h >> c;
            // One channel means one number per pixel; any other count is read as r g b triples.
            // The pixels follow the header on the same line, row by row.
            if (c == 1) {
                auto image = std::make_unique<GreyImage>(w, h, true);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        // Read through an int: extracting into an unsigned char would take a
                        // single character, so "127" would give the code of '1'.
                        int v = 0;
                        fields >> v;
                        (*image)[y][x].value = static_cast<unsigned char>(v);
                    }
                refs.images[name] = std::move(image);
            } else {
                auto image = std::make_unique<ColorImage>(w, h, true);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        int r = 0, g = 0, b = 0;
                        fields >> r >> g >> b;
                        (*image)[y][x] = CqvColor(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                                  static_cast<unsigned char>(b));
                    }
                refs.images[name] = std::move(image);
            }
        } else if (kind == "score") {
            std::string t, d;
            int ox = 0, oy = 0, w = 0, h = 0, x = 0, y = 0;
            double c = 0.0;
            fields >> t >> d >> ox >> oy >> w >> h >> x >> y >> c;
            // Only ox and w enter the key, so a record must have oy equal to ox and h equal to w;
            // the test passes each of them for both axes.
            refs.scores[{t, d, ox, w}][{x, y}] = c;
        }
    }
    return refs;
}

TEST(MarkerCorrelationReference, KernelsEqualOpenCvNormalisedCorrelation) {
    const References refs = ReadReferences();
    // Without these counts an unread file would leave the loop below with nothing to compare.
    ASSERT_EQ(refs.images.size(), 4u);
    ASSERT_EQ(refs.scores.size(), 8u);
    for (const auto& [key, expected] : refs.scores) {
        const auto& [t, d, offset, size] = key;
        SCOPED_TRACE(t + " against " + d + ", " + std::to_string(size) + " x " + std::to_string(size));
        const CqvImage& templ = *refs.images.at(t);
        const CqvImage& destination = *refs.images.at(d);
        // Every position, windows crossing the right or bottom border included.
        CqvWindowSet positions;
        for (int y = 0; y < destination.GetHeight(); ++y)
            for (int x = 0; x < destination.GetWidth(); ++x)
                positions.emplace(x, y);
        CqvCandidateList out;
        CorrelateCandidates(positions, templ, offset, offset, destination, size, size, out);
        // With equal sizes, and each returned position looked up below, a window dropped or added
        // by the kernel shows up here.
        ASSERT_EQ(out.size(), expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            const CqvTransferCandidate& c = out[i];
            const auto it = expected.find({c.x, c.y});
            ASSERT_NE(it, expected.end()) << c.x << "," << c.y;
            // The score is a distance: correlation 1 gives 0, 0 gives 0.5 and -1 gives 1.
            EXPECT_NEAR(c.score, (1.0 - it->second) / 2.0, 2e-5) << c.x << "," << c.y;
            // Best match first, ties allowed.
            if (i > 0) {
                EXPECT_LE(out[i - 1].score, c.score);
            }
        }
    }
    // The planted copies of a template block are found first.
    CqvCandidateList grey;
    CqvWindowSet all;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            all.emplace(x, y);
    CorrelateCandidates(all, *refs.images.at("greyT"), 4, 4, *refs.images.at("greyD"), 9, 9, grey);
    // Stops here on an empty list, since front() would then be undefined.
    ASSERT_FALSE(grey.empty());
    EXPECT_EQ(grey.front().x, 20);
    EXPECT_EQ(grey.front().y, 10);
    // An exact copy correlates at 1, hence score (1 - 1) / 2 = 0.
    EXPECT_NEAR(grey.front().score, 0.0f, 1e-5);
    CqvCandidateList colour;
    CorrelateCandidates(all, *refs.images.at("colourT"), 0, 0, *refs.images.at("colourD"), 17, 17, colour);
    ASSERT_FALSE(colour.empty());
    EXPECT_EQ(colour.front().x, 5);
    EXPECT_EQ(colour.front().y, 3);
}

} // namespace
