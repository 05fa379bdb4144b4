// The exporter base's camera and shot queries, locators and rulers, and the
// image and path helpers behind texture and background files. Expected camera
// values are worked out here from the document's numbers by other means
// (rotations about axes by Rodrigues' formula, right-angle lens figures).
#include "converters/exporter/CGenericTranslator.h"

#include "converters/tests/ConverterTestSupport.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using cvtest::P3;

// Pi rounded to eleven decimals, about 2e-13 above the true value. The horizontal angle of view is
// compared with half of this constant to 1e-15, so a more exact pi in its place would fail that
// check.
constexpr double kPi12 = 3.14159265359;

// The smallest concrete translator. Its ExportDocument stops after PrepareExport, so a test calls
// it once and then queries the state that call left in the base.
class Probe : public CGenericTranslator {
public:
    int ExportDocument(CqvmlDocument* document, const CqvString& path, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, int f6) override {
        // The caller's five flags are dropped and 1 is passed for each; f6 alone goes through as
        // given.
        return PrepareExport(document, path, 1, 1, 1, 1, 1, f6);
    }
    CqvString DefaultExtension() const override { return CqvString(".xsi"); }
    // Lets a test read the base's folder name, which is then resolved against the output path.
    const CqvString& TextureFolder() const { return m_textureFolder; }
};

// Parses QVML held in memory into the caller's document and answers false when it is refused. The
// parser ends with this call while the document is used on afterwards.
bool ReadText(const std::string& text, CqvmlDocument& document) {
    CqvmlParser parser;
    return parser.ParseMemory(text.data(), text.size(), &document);
}

// Gives a std::string, which the test macros can compare with a literal and print on failure.
std::string Text(const CqvString& s) {
    return s.ToCharString();
}

// v turned by angle (radians) about the unit axis k.
P3 Turn(const P3& v, const P3& k, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // The cross product k x v, the direction in which v starts to move. The formula holds for a k
    // of length 1.
    const P3 cross(k.y * v.z - k.z * v.y, k.z * v.x - k.x * v.z, k.x * v.y - k.y * v.x);
    const double dot = k.Dot(v);
    // The sum is v cos + (k x v) sin + k (k.v)(1 - cos). For v = (0, 0, -1), k = (1, 0, 0) and a
    // quarter turn, the cosine and dot terms vanish and k x v = (0, 1, 0) is the result.
    return P3(v.x * c + cross.x * s + k.x * dot * (1 - c), v.y * c + cross.y * s + k.y * dot * (1 - c),
              v.z * c + cross.z * s + k.z * dot * (1 - c));
}

// Degrees about x first, then y, then z, each about the fixed world axes.
P3 TurnXYZ(const P3& v, double x, double y, double z) {
    // Degrees are converted with the short pi, so that the expected axes carry the same rounding
    // as the base's and can be held to 1e-14.
    const double k = kPi12 / 180;
    // The innermost turn comes first, and the order matters: with x = 90 and z = 90, (0, 0, 1)
    // goes to (0, -1, 0) and then to (1, 0, 0), but turned about z first it would end at (0, -1,
    // 0).
    return Turn(Turn(Turn(v, P3(1, 0, 0), x * k), P3(0, 1, 0), y * k), P3(0, 0, 1), z * k);
}

TEST(CameraQueries, LensFilmAndPlacementOfEachShot) {
    // Declared before the probe so that it outlives it: the probe hands out pointers into this
    // document, as the camera frame check below shows.
    CqvmlDocument document;
    CqvmlParser parser;
    ASSERT_TRUE(parser.Parse(cvtest::DataPath("shots.qvml"), &document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString("/w/scene"), 1, 1, 1, 1, 1, 1), 0)
        << probe.GetSceneError();
    ASSERT_EQ(probe.GetShotCount(), 3);
    EXPECT_EQ(probe.GetShotName(0), "Front");
    EXPECT_EQ(probe.GetShotName(2), "Top");

    // Front: 90 degrees over 640 x 480 pixels on a 36 x 24 film back; the
    // first of its two camera frames is the camera.
    EXPECT_EQ(probe.GetShotCamera(0), document.GetProject()->GetShot(0)->GetCameraFrame(0));
    // The camera's fovx of 90 degrees comes back in radians.
    EXPECT_NEAR(probe.GetHorizontalFov(0), kPi12 / 2, 1e-15);
    // Half the shot's pixel width over the tangent of half the angle: 320 / tan 45 = 320. The
    // shot's 640 counts here, not the 1920 that GetImageSize answers.
    EXPECT_NEAR(probe.GetFocalLengthPixels(0), 320, 1e-8);
    // Half the height over the focal length in pixels is 240 / 320 = 0.75, the tangent of half the
    // vertical angle.
    EXPECT_NEAR(probe.GetVerticalFov(0), 2 * std::atan(0.75), 1e-12);
    // The same figure on the film back: 36 / 2 / tan 45 = 18.
    EXPECT_NEAR(probe.GetFocalLength(0), 18, 1e-9);
    EXPECT_EQ(probe.GetPixelRatio(0), 1.25);
    double a = 0, b = 0;
    probe.GetPrincipalPoint(0, a, b);
    EXPECT_EQ(a, 0.4);
    EXPECT_EQ(b, 0.625);
    probe.GetImageSize(0, a, b);
    EXPECT_EQ(a, 1920);
    EXPECT_EQ(b, 1080);
    probe.GetFilmBack(0, a, b);
    EXPECT_EQ(a, 36);
    EXPECT_EQ(b, 24);
    EXPECT_EQ(probe.GetShotCameraInfo(0)->GetName(), "Body");
    EXPECT_LT(cvtest::Near(probe.GetCameraPosition(0), P3(1, 2, 3)), 1e-15);
    // The document's 10, 20 and 30 degrees are answered in radians, one angle per axis.
    EXPECT_LT(cvtest::Near(probe.GetCameraRotation(0), P3(10, 20, 30) * (kPi12 / 180)), 1e-15);

    // Camera to world: the columns are the camera's axes turned x first,
    // the last column its position.
    const CqvMatrix44 m = probe.GetCameraMatrix(0);
    // Indexed row first, so column j is gathered from the first three rows below.
    const cv44::Rows rows = cv44::ToRows(m);
    const P3 axes[] = {P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1)};
    for (int j = 0; j < 3; ++j) {
        const P3 column = TurnXYZ(axes[j], 10, 20, 30);
        EXPECT_LT(cvtest::Near(P3(rows[0][j], rows[1][j], rows[2][j]), column), 1e-14) << j;
    }
    EXPECT_LT(cvtest::Near(P3(rows[0][3], rows[1][3], rows[2][3]), P3(1, 2, 3)), 1e-15);
    // Compared exactly, since the bottom row of a rotation with a translation involves no
    // rounding.
    EXPECT_EQ(rows[3], (std::array<double, 4>{0, 0, 0, 1}));
    const CqvMatrix33 r = probe.GetCameraRotationMatrix(0);
    // The member names of the 3x3 matrix count from 0: a12 is row 1, column 2. The two forms must
    // agree to the last bit.
    EXPECT_EQ(r.a12, rows[1][2]);

    // Side: its camera info id names nothing, so the defaults hold; no T or R.
    EXPECT_EQ(probe.GetShotCameraInfo(1), nullptr);
    // The size falls back to 640 x 480 although this shot is 800 pixels wide, as its focal length
    // in pixels below implies.
    probe.GetImageSize(1, a, b);
    EXPECT_EQ(a, 640);
    EXPECT_EQ(b, 480);
    probe.GetFilmBack(1, a, b);
    EXPECT_EQ(a, 32);
    EXPECT_EQ(b, 24);
    // The default film width of 32 with 60 degrees: 16 / tan 30 = 16 times the root of 3.
    EXPECT_NEAR(probe.GetFocalLength(1), 16 * std::sqrt(3.0), 1e-9);
    // Half of the shot's 800 pixels over tan 30, independent of the default image size.
    EXPECT_NEAR(probe.GetFocalLengthPixels(1), 400 * std::sqrt(3.0), 1e-8);
    EXPECT_EQ(probe.GetPixelRatio(1), 1);
    // A bound of 1e-300 in effect asks for exact zeros, here and for the locators further down.
    EXPECT_LT(cvtest::Near(probe.GetCameraPosition(1), P3()), 1e-300);
    const cv44::Rows identity = cv44::ToRows(cv44::Identity());
    EXPECT_EQ(cv44::ToRows(probe.GetCameraMatrix(1)), identity);

    // Top: turned 90 degrees about x, so it looks along +y from (0, 0, 10).
    const CqvMatrix33 top = probe.GetCameraRotationMatrix(2);
    // A camera looks along its own -z, and the matrix takes that to the world. The looser bound
    // leaves room for the short pi, which makes the cosine of 90 degrees about 1e-13 instead of 0.
    EXPECT_LT(cvtest::Near(top.Transform(P3(0, 0, -1)), P3(0, 1, 0)), 1e-11);
}

TEST(CameraQueries, ImagePlanesByKindAndShotsOutOfRange) {
    CqvmlDocument document;
    CqvmlParser parser;
    ASSERT_TRUE(parser.Parse(cvtest::DataPath("shots.qvml"), &document));
    Probe probe;
    // The output lies in /w/out, and the relative image names of the shots are resolved against
    // that folder.
    ASSERT_EQ(probe.ExportDocument(&document, CqvString("/w/out/scene"), 1, 1, 1, 1, 1, 1), 0);
    // A shot with a flat plate, one with a cylindrical panorama, one without an image plane, and
    // an index past either end, which answers false and an empty name instead of throwing.
    const struct {
        int shot;
        bool plane, flat, cubic, cylindrical, spherical;
        const char* file;
    } cases[] = {
        {0, true, true, false, false, false, "/w/out/plates/front.png"},
        {1, true, false, false, true, false, "/w/out/pano.jpg"},
        {2, false, false, false, false, false, ""},
        {3, false, false, false, false, false, ""},
        {-1, false, false, false, false, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(probe.HasImagePlane(c.shot), c.plane) << c.shot;
        EXPECT_EQ(probe.IsFlatImagePlane(c.shot), c.flat) << c.shot;
        EXPECT_EQ(probe.IsCubicPanorama(c.shot), c.cubic) << c.shot;
        EXPECT_EQ(probe.IsCylindricalPanorama(c.shot), c.cylindrical) << c.shot;
        EXPECT_EQ(probe.IsSphericalPanorama(c.shot), c.spherical) << c.shot;
        EXPECT_EQ(Text(probe.GetShotImageFile(c.shot)), c.file) << c.shot;
    }
    // Shots out of range give null, whereas locators and rulers throw.
    EXPECT_EQ(probe.GetShot(3), nullptr);
    EXPECT_EQ(probe.GetShotCamera(3), nullptr);
    // Started at 0 so that the 1.0 found afterwards must have been written by the call, which also
    // answers 0 for a shot that does not exist.
    double nearDistance = 0, farDistance = 0;
    EXPECT_EQ(probe.ComputeClippingDistances(3, nearDistance, farDistance), 0);
    EXPECT_EQ(nearDistance, 1.0);
    EXPECT_EQ(farDistance, 1.0);
}

// Two measures are checked. The planes take depths along the view, widen their range to twice its
// length about the middle and clamp the near end to 0; the distances are straight lines to the
// nearest and farthest mesh vertex.
TEST(CameraQueries, ClippingRangesFromTheScene) {
    // The mesh lies at depths 6 and 10 in front of a camera at the origin.
    const std::string mesh = "<SOBJ><MESH><V z=\"-6\"/><V x=\"1\" z=\"-10\"/><V y=\"2\" z=\"-6\"/>"
                             "<F v=\"1 2 3\" n=\"\"/></MESH></SOBJ>";
    // No T or R, so this camera sits at the origin looking along -z, and a point's depth is its
    // negated z.
    const std::string camera = "<SHOT w=\"4\" h=\"3\"><CFRM fovx=\"50\"/></SHOT>";
    // Depths 6 to 10 have middle 8 and half length 2, which doubles to 4 and gives 4 to 12. With a
    // locator at 18 and a camera at 30 the range is 6 to 30, which becomes -6 to 42 and is clamped
    // to 0 to 42. The distances stay 6 and the root of 101 there, because locators and cameras do
    // not count for them.
    const struct {
        const char* what;
        std::string text;
        int shot;
        double nearDepth, farDepth, nearDistance, farDistance;
    } cases[] = {
        {"mesh only: the range doubled about its middle", "<QVML>" + camera + mesh + "</QVML>", 0, 4, 12, 6,
         std::sqrt(101.0)},
        {"depths 2 and 10: near clamped to 0",
         "<QVML>" + camera + "<SOBJ><MESH><V z=\"-2\"/><V z=\"-10\"/></MESH></SOBJ></QVML>", 0, 0, 14, 2, 10},
        {"a camera turned 90 degrees about y looks along -x",
         "<QVML><SHOT><CFRM fovx=\"50\"><R y=\"90\"/></CFRM></SHOT><SOBJ><MESH><V x=\"-6\"/>"
         "<V x=\"-10\" z=\"1\"/></MESH></SOBJ></QVML>",
         0, 4, 12, 6, std::sqrt(101.0)},
        {"a located point and another camera widen the range",
         "<QVML>" + camera + "<SHOT><CFRM fovx=\"50\"><T z=\"-30\"/></CFRM></SHOT>" +
             "<L n=\"p\"><P z=\"-18\"/></L>" + mesh + "</QVML>",
         0, 0, 42, 6, std::sqrt(101.0)},
        {"the camera's own position does not count; the other camera seeds an empty scene",
         "<QVML>" + camera + "<SHOT><CFRM fovx=\"50\"><T z=\"-5\"/></CFRM></SHOT></QVML>", 0, 5, 5, 1, 1},
        {"nothing to see", "<QVML>" + camera + "</QVML>", 0, 0, 1e10, 1, 1},
        {"a locator without position seeds at the origin",
         "<QVML>" + camera + "<L n=\"loose\"/>" + mesh + "</QVML>", 0, 0, 15, 6, std::sqrt(101.0)},
    };
    for (const auto& c : cases) {
        CqvmlDocument document;
        ASSERT_TRUE(ReadText(c.text, document)) << c.what;
        Probe probe;
        ASSERT_EQ(probe.ExportDocument(&document, CqvString("/w/x"), 1, 1, 1, 1, 1, 1), 0) << c.what;
        // No expected value is negative, so an output left unwritten fails the comparison.
        double nearValue = -1, farValue = -1;
        EXPECT_EQ(probe.ComputeClippingPlanes(c.shot, nearValue, farValue), 0);
        EXPECT_NEAR(nearValue, c.nearDepth, 1e-9) << c.what;
        EXPECT_NEAR(farValue, c.farDepth, 1e-9) << c.what;
        // Without any mesh vertex both distances are 1, even where another camera has given the
        // planes a range.
        EXPECT_EQ(probe.ComputeClippingDistances(c.shot, nearValue, farValue), 0);
        EXPECT_NEAR(nearValue, c.nearDistance, 1e-12) << c.what;
        EXPECT_NEAR(farValue, c.farDistance, 1e-12) << c.what;
    }
}

TEST(CameraQueries, ShotWithoutCameraFrameIsRefusedBeforeAnyQuery) {
    CqvmlDocument document;
    ASSERT_TRUE(ReadText("<QVML><SHOT n=\"ok\"><CFRM fovx=\"40\"/></SHOT><SHOT n=\"bare\" w=\"2\" h=\"2\">"
                         "<IPLN img=\"a.png\"/></SHOT><SOBJ><MESH/></SOBJ></QVML>",
                         document));
    Probe probe;
    // One shot without a frame refuses the whole export, although the shot before it is complete.
    EXPECT_NE(probe.ExportDocument(&document, CqvString("/w/x"), 1, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(probe.GetSceneError(), "shot \"bare\" has no camera frame");
    // After a refusal the probe answers as if empty: neither the good shot nor the object is
    // counted.
    EXPECT_EQ(probe.GetShotCount(), 0);
    EXPECT_EQ(probe.GetObjectCount(), 0);
}

TEST(SceneQueries, LocatorsAndRulersInProjectOrder) {
    CqvmlDocument document;
    CqvmlParser parser;
    ASSERT_TRUE(parser.Parse(cvtest::DataPath("shots.qvml"), &document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString("/w/x"), 1, 1, 1, 1, 1, 1), 0);
    ASSERT_EQ(probe.GetLocatorCount(), 2);
    EXPECT_EQ(probe.GetLocatorName(0), "Corner");
    EXPECT_EQ(probe.GetLocatorName(1), "Floating");
    EXPECT_LT(cvtest::Near(probe.GetLocatorPosition(0), P3(1, -2, 0.5)), 1e-300);
    // A locator without a position is answered at the origin, not left out, so indices stay in
    // step with the project.
    EXPECT_LT(cvtest::Near(probe.GetLocatorPosition(1), P3()), 1e-300);
    const CqvCollection<CqvmlLocator*> locators = probe.GetLocators();
    ASSERT_EQ(locators.GetCount(), 2);
    // The collection holds the same pointers as the single getter, not copies of the locators.
    EXPECT_EQ(locators[1], probe.GetLocator(1));
    // With two locators, index 2 is the first one past the end.
    EXPECT_THROW(probe.GetLocator(2), std::out_of_range);

    ASSERT_EQ(probe.GetRulerCount(), 2);
    const CqvCollection<CqvmlRuler*> rulers = probe.GetRulers();
    ASSERT_EQ(rulers.GetCount(), 2);
    EXPECT_EQ(rulers[0]->GetName(), "Span");
    EXPECT_EQ(probe.GetRuler(0)->GetVertexCount(), 2);
    // Vertex indices count from 0, so this is the ruler's second end.
    EXPECT_EQ(probe.GetRuler(0)->GetVertex(1)->GetY(), 4);
    EXPECT_EQ(probe.GetRuler(1)->GetVertexCount(), 1);
    EXPECT_THROW(probe.GetRuler(-1), std::out_of_range);
}

// UnwrapAngle changes the angle by whole turns until it lies within half a turn of the reference:
// for reference 10, an angle one turn less 0.25 above it becomes 9.75.
TEST(ExporterBase, UnwrapAngleStepsByWholeTurns) {
    constexpr double kTwoPi = 2 * kPi12;
    const struct {
        double reference, angle;
        std::optional<double> expected; // none: as stepping by hand gives it
    } cases[] = {
        {0, 1.5, 1.5},        // within a quarter turn
        {0, 2, 2},            // a step away and a step back
        {0, -3, -3},          //
        {0, 7, 7 - kTwoPi},   // one turn down
        {0, -7, -7 + kTwoPi}, // one turn up
        {10, 10 + kTwoPi - 0.25, 10 - 0.25},
        {1, 1 + 3 * kTwoPi + 0.5, std::nullopt},
        {-100, 100, std::nullopt},
        {0.25, -5e4, std::nullopt},
    };
    for (const auto& c : cases) {
        double angle = c.angle;
        CGenericTranslator::UnwrapAngle(c.reference, angle);
        double expected = c.angle;
        if (c.expected) {
            expected = *c.expected;
        } else {
            // The accepted span is one turn wide, so a step cannot jump across it. From -5e4 this
            // takes nearly 8000 steps, whose rounding adds up; doubles that large lie about 7e-12
            // apart, so a single multiplied step could miss the 1e-12 bound.
            while (std::fabs(expected - c.reference) > kPi12)
                expected += expected > c.reference ? -kTwoPi : kTwoPi;
        }
        EXPECT_NEAR(angle, expected, 1e-12) << c.reference << " " << c.angle;
        EXPECT_LE(std::fabs(angle - c.reference), kPi12 + 1e-12);
    }
    // Angles that are not numbers or lie far beyond any turn end the call.
    double angle = std::nan("");
    // A NaN compares false with everything and must come back as it was.
    CGenericTranslator::UnwrapAngle(0, angle);
    EXPECT_TRUE(std::isnan(angle));
    angle = 1;
    // No number of turns comes near an infinite reference, so the angle is left alone.
    CGenericTranslator::UnwrapAngle(std::numeric_limits<double>::infinity(), angle);
    EXPECT_EQ(angle, 1);
    // At 1e300 and -1e17 adding one turn rounds back to the same number, so plain stepping would
    // not end; 5e6 would take about 800,000 steps. What is asked is that the call returns with an
    // angle within half a turn, not which one.
    for (double far : {1e300, -1e17, 5e6}) {
        angle = far;
        CGenericTranslator::UnwrapAngle(0.5, angle);
        EXPECT_LE(std::fabs(angle - 0.5), kPi12 + 1e-9) << far;
    }
}

TEST(ExporterBase, CreateFolderAndResolveOutputPath) {
    cvtest::ScratchFolder root;
    // The answer is 0 when the folder was made and 1 when not. The folder "made" is needed again
    // by the nested folder and by a path case below.
    EXPECT_EQ(CGenericTranslator::CreateFolder(CqvString(root / "made")), 0);
    EXPECT_TRUE(std::filesystem::is_directory(root / "made"));
    EXPECT_EQ(CGenericTranslator::CreateFolder(CqvString(root / "made")), 1);
    // Parents are not created along the way; a missing one gives the same 1 as a folder already
    // there.
    EXPECT_EQ(CGenericTranslator::CreateFolder(CqvString(root / "no/parent")), 1);
    EXPECT_FALSE(cvtest::Exists(root / "no"));
    // The texture folder's backslash separates folders here.
    EXPECT_EQ(CGenericTranslator::CreateFolder(CqvString(root / "made\\inner\\")), 0);
    EXPECT_TRUE(std::filesystem::is_directory(root / "made/inner"));

    // "%25" is the URL escape of "%", so a path decoded by mistake would point to "a%b" instead.
    std::filesystem::create_directory(root / "a%25b");
    // The file name of the output is dropped and the path is joined to its folder. An absolute
    // path stays as it is, ".." is worked out rather than kept in the text, and backslashes become
    // slashes.
    const struct {
        std::string output;
        std::string path;
        bool system;
        std::string expected;
    } cases[] = {
        {root / "scene.xsi", "tex/wood.png", true, root / "tex/wood.png"},
        {root / "scene.xsi", "tex\\wood.png", true, root / "tex/wood.png"},
        {root / "scene.xsi", "/elsewhere/wood.png", true, "/elsewhere/wood.png"},
        {root / "scene.xsi", "../up.png", true, root.Path().substr(0, root.Path().rfind('/')) + "/up.png"},
        {root / "made/scene.xsi", "inner/x.png", false, root / "made/inner/x.png"},
        // A folder name that looks like an escape stays as it is.
        {root / "a%25b/scene.xsi", "t.png", true, root / "a%25b/t.png"},
    };
    for (const auto& c : cases) {
        CqvmlDocument document;
        // An empty project is enough for PrepareExport to succeed, and the resolving needs just
        // the output path.
        document.NewProject();
        Probe probe;
        ASSERT_EQ(probe.ExportDocument(&document, CqvString(c.output), 1, 1, 1, 1, 1, 1), 0);
        EXPECT_EQ(Text(probe.ResolveOutputPath(CqvString(c.path), c.system)), c.expected) << c.path;
    }
    CqvmlDocument document;
    document.NewProject();
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString(root / "house.wrl"), 1, 1, 1, 1, 1, 1), 0);
    // The output's extension gives way to "_TX/", so house.wrl leads to house_TX/, closing slash
    // included.
    const std::string folder = Text(probe.ResolveOutputPath(probe.TextureFolder(), false));
    EXPECT_EQ(folder, root / "house_TX/");
}

// A small image written in the test, then read back through the base.
void WritePng(const std::string& path, int width, int height) {
    // Each pixel encodes its place, so swapped axes or channels show: at x = 2, y = 1 it is (21,
    // 22, 6). The values fit a byte up to x = 25 and y = 12; a larger image would wrap round.
    CqvImageT<CqvColor> image(width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image[y][x] =
                CqvColor(static_cast<unsigned char>(10 * x + 1), static_cast<unsigned char>(20 * y + 2),
                         static_cast<unsigned char>(x + y + 3));
    // A failed ASSERT leaves this helper, not the test that called it; the test goes on without
    // the image.
    ASSERT_TRUE(CqvPNGSaver().Save(image, CqvString(path)));
}

TEST(ExporterBase, LoadMaterialTextureReadsTheFileOrGivesABlackSquare) {
    cvtest::ScratchFolder root;
    std::filesystem::create_directory(root / "maps");
    WritePng(root / "maps/tex.png", 3, 2);
    // The PNG signature is right but what follows is no PNG data, so the file is recognised by its
    // first bytes and fails later, in the decoding.
    cvtest::WriteFile(root / "broken.png", "\x89PNG\r\n\x1a\nnot really");
    CqvmlDocument document;
    // Four materials, each with a face of its own: the same image by relative and by absolute
    // path, a missing file and a damaged one.
    ASSERT_TRUE(ReadText("<QVML><MTL i=\"1\" n=\"rel\"><MAP img=\"maps/tex.png\"/></MTL>"
                         "<MTL i=\"2\" n=\"abs\"><MAP img=\"" +
                             root / "maps/tex.png" +
                             "\"/></MTL>"
                             "<MTL i=\"3\" n=\"gone\"><MAP img=\"maps/none.png\"/></MTL>"
                             "<MTL i=\"4\" n=\"broken\"><MAP img=\"broken.png\"/></MTL>"
                             "<SOBJ><MESH><V/><V x=\"1\"/><V y=\"1\"/><F v=\"1 2 3\" n=\"\"/>"
                             "<F v=\"1 3 2\" n=\"\"/><F v=\"2 1 3\" n=\"\"/><F v=\"2 3 1\" n=\"\"/>"
                             "<MG m=\"1\" f=\"1\"/><MG m=\"2\" f=\"2\"/><MG m=\"3\" f=\"3\"/>"
                             "<MG m=\"4\" f=\"4\"/></MESH></SOBJ></QVML>",
                         document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString(root / "out.xsi"), 1, 1, 1, 1, 1, 1), 0);
    ASSERT_EQ(probe.GetMaterialCount(), 4);
    for (int m = 0; m < 2; ++m) {
        // The caller owns the image returned, hence the unique_ptr.
        std::unique_ptr<CqvImageT<CqvColor>> image(probe.LoadMaterialTexture(m));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->GetWidth(), 3) << m;
        ASSERT_EQ(image->GetHeight(), 2) << m;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // The call operator takes x first, while the writing above indexed by row first.
                const CqvColor c = (*image)(x, y);
                EXPECT_EQ(c.red, 10 * x + 1);
                EXPECT_EQ(c.green, 20 * y + 2);
                EXPECT_EQ(c.blue, x + y + 3);
            }
    }
    // A missing and a damaged file are treated alike: a black 32 x 32 image, not null, so a caller
    // always has pixels to work with.
    for (int m = 2; m < 4; ++m) {
        std::unique_ptr<CqvImageT<CqvColor>> image(probe.LoadMaterialTexture(m));
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->GetWidth(), 32) << m;
        ASSERT_EQ(image->GetHeight(), 32) << m;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const CqvColor c = (*image)(x, y);
                // The bytes are added as ints and cannot be negative, so a sum of 0 means all
                // three are 0. ASSERT ends the test at the first wrong pixel instead of reporting
                // up to 1024.
                ASSERT_EQ(c.red + c.green + c.blue, 0) << m;
            }
    }
}

TEST(CameraQueries, BackgroundImageOfTheFirstShot) {
    cvtest::ScratchFolder root;
    std::filesystem::create_directory(root / "plates");
    WritePng(root / "plates/front.png", 4, 3);
    // Wraps the given elements into the one shot of a scene, after its camera frame.
    auto shots = [](const std::string& first) {
        return "<QVML><SHOT><CFRM fovx=\"50\"/>" + first + "</SHOT></QVML>";
    };
    {
        CqvmlDocument document;
        ASSERT_TRUE(ReadText(shots("<IPLN img=\"plates/front.png\"/>"), document));
        Probe probe;
        ASSERT_EQ(probe.ExportDocument(&document, CqvString(root / "scene"), 1, 1, 1, 1, 1, 1), 0);
        CqvImage* image = nullptr;
        EXPECT_EQ(probe.LoadBackgroundImage(image), 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), 4);
        EXPECT_EQ(image->GetHeight(), 3);
        // The image belongs to the caller once loaded.
        delete image;
        CqvString copy;
        EXPECT_EQ(probe.CopyBackgroundImage(copy), 0);
        // The string receives the path of the copy, in the texture folder named after the output;
        // copying makes that folder.
        EXPECT_EQ(Text(copy), root / "scene_TX/front.png");
        // The copy is compared byte for byte, so decoding the image and saving it anew would not
        // do.
        EXPECT_EQ(cvtest::ReadFile(Text(copy)), cvtest::ReadFile(root / "plates/front.png"));
        // Again, over the copy already there.
        EXPECT_EQ(probe.CopyBackgroundImage(copy), 0);
        EXPECT_EQ(cvtest::ReadFile(Text(copy)), cvtest::ReadFile(root / "plates/front.png"));
        // An output folder whose name looks like an escape is taken as it is.
        std::filesystem::create_directory(root / "a%25b");
        Probe escaped;
        ASSERT_EQ(escaped.ExportDocument(&document, CqvString(root / "a%25b/scene"), 1, 1, 1, 1, 1, 1), 0);
        // Done after the export was prepared, which shows that the image is looked for when it is
        // copied. It must lie beside this second output, since its name is relative to that
        // folder.
        std::filesystem::copy(root / "plates", root / "a%25b/plates");
        EXPECT_EQ(escaped.CopyBackgroundImage(copy), 0);
        EXPECT_EQ(Text(copy), root / "a%25b/scene_TX/front.png");
        EXPECT_TRUE(cvtest::Exists(Text(copy)));
    }
    {
        CqvmlDocument document;
        ASSERT_TRUE(ReadText(shots("<IPLN img=\"plates/missing.png\"/>"), document));
        Probe probe;
        ASSERT_EQ(probe.ExportDocument(&document, CqvString(root / "lost"), 1, 1, 1, 1, 1, 1), 0);
        // A pointer that is not null and is not read through: the call must set it to null itself,
        // even when it fails.
        CqvImage* image = reinterpret_cast<CqvImage*>(&document);
        // Both calls answer 3 for an image file that does not exist.
        EXPECT_EQ(probe.LoadBackgroundImage(image), 3);
        EXPECT_EQ(image, nullptr);
        CqvString copy;
        EXPECT_EQ(probe.CopyBackgroundImage(copy), 3);
        // The intended path is filled in even though the copy failed, so the return value, not the
        // string, tells whether there is a file.
        EXPECT_EQ(Text(copy), root / "lost_TX/missing.png");
        EXPECT_FALSE(cvtest::Exists(Text(copy)));
    }
    {
        // A cylindrical panorama is no flat plate. Both calls skip it and answer 0, so success
        // alone does not promise an image or a copy.
        CqvmlDocument document;
        ASSERT_TRUE(ReadText(shots("<IPLN k=\"cyl\" img=\"plates/front.png\"/>"), document));
        Probe probe;
        ASSERT_EQ(probe.ExportDocument(&document, CqvString(root / "pano"), 1, 1, 1, 1, 1, 1), 0);
        CqvImage* image = reinterpret_cast<CqvImage*>(&document);
        EXPECT_EQ(probe.LoadBackgroundImage(image), 0);
        EXPECT_EQ(image, nullptr);
        CqvString copy("unchanged");
        EXPECT_EQ(probe.CopyBackgroundImage(copy), 0);
        // Unlike the failed copy above, a skipped one leaves the caller's string alone, and the
        // texture folder is not created either.
        EXPECT_EQ(Text(copy), "unchanged");
        EXPECT_FALSE(cvtest::Exists(root / "pano_TX"));
    }
}

} // namespace
