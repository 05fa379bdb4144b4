// Panorama cube faces of the exporter base. The resampled faces are judged by
// cube_faces_check.py, which derives each pixel's ray from the cube on its own
// and compares it with the smooth function the panorama was painted from.
#include "converters/exporter/CGenericTranslator.h"

#include "converters/tests/ConverterTestSupport.h"
#include "converters/tests/ExternalTools.h"
#include "image/files/CqvImageLoader.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

namespace {

using Face = CqvImageT<CqvColor>;

// The smallest concrete translator: its export stops after PrepareExport and returns that code, so
// a test can call the face methods on a prepared scene. The five flags it is given are ignored and
// passed on as 1; f6 alone gets through.
class Probe : public CGenericTranslator {
public:
    int ExportDocument(CqvmlDocument* document, const CqvString& path, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, int f6) override {
        return PrepareExport(document, path, 1, 1, 1, 1, 1, f6);
    }
    CqvString DefaultExtension() const override { return CqvString(".wrl"); }
};

// Pi to 12 significant digits, within about 3e-13 of the true value, far below what an 8-bit
// colour can show.
constexpr double kPi12 = 3.14159265359;

// The panorama the check script expects: colour = 128 + 100 x the unit
// direction of the pixel (see cube_faces_check.py).
std::unique_ptr<Face> PaintedPanorama(int w, int h, bool spherical) {
    auto image = std::make_unique<Face>(w, h, true);
    // The width is one full turn, so R is the radius in pixels: 512 wide gives 81.49, and x / R
    // runs from 0 to just under two pi.
    const double R = w / (2 * kPi12);
    // Row h2 is the horizon, where d[2] is 0; smaller y looks up. A 512 x 256 sphere starts at 128
    // / 81.49 = 1.571, straight up.
    const int h2 = h / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Column 0 looks along +x and column w / 4 along +y.
            const double phi = x / R;
            double d[3];
            if (spherical) {
                // On a sphere rows are equal steps of angle, so the direction has unit length as
                // it stands.
                const double el = (h2 - y) / R;
                d[0] = std::cos(el) * std::cos(phi), d[1] = std::cos(el) * std::sin(phi), d[2] = std::sin(el);
            } else {
                // On a cylinder rows are equal steps of height on a unit radius, so (cos, sin, z)
                // has length n and must be divided by it. Row 0 of a 512 x 200 panorama has z =
                // 1.227 and n = 1.583.
                const double z = (h2 - y) / R;
                const double n = std::sqrt(1 + z * z);
                d[0] = std::cos(phi) / n, d[1] = std::sin(phi) / n, d[2] = z / n;
            }
            // Components lie in -1..1, so values stay within 28..228 and fit a byte without
            // clamping.
            auto channel = [&](int c) { return static_cast<unsigned char>(std::lround(128 + 100 * d[c])); };
            (*image)[y][x] = CqvColor(channel(0), channel(1), channel(2));
        }
    return image;
}

// A scene whose first shot has an image plane of the kind and image.
class PanoramaScene {
public:
    // Kind and image go into the XML unescaped, so they must hold no quotes, ampersands or angle
    // brackets. The image need not exist yet.
    PanoramaScene(const char* kind, const std::string& image) {
        const std::string text =
            std::string("<?xml version=\"1.0\"?>\n<QVML>\n"
                        "<SHOT i=\"1\" n=\"Pano\" w=\"640\" h=\"480\"><CFRM fovx=\"60\"/>"
                        "<IPLN k=\"") +
            kind + "\" img=\"" + image + "\"/></SHOT>\n</QVML>\n";
        CqvmlParser parser;
        m_parsed = parser.ParseMemory(text.data(), text.size(), &m_document);
        // Runs even after a failed parse; Ready() looks at both results. The face files are
        // expected in out_TX, beside out.wrl and named after it.
        m_prepared =
            m_probe.ExportDocument(&m_document, CqvString((m_folder / "out.wrl").c_str()), 1, 1, 1, 1, 1, 1);
    }
    bool Ready() const { return m_parsed && m_prepared == 0; }
    Probe& Exporter() { return m_probe; }
    const cvtest::ScratchFolder& Folder() const { return m_folder; }

private:
    // Order matters: the constructor needs the folder for the output path, and destruction runs
    // backwards, so the probe goes before the document whose address it was given, and the folder
    // goes last.
    cvtest::ScratchFolder m_folder;
    CqvmlDocument m_document;
    Probe m_probe;
    bool m_parsed = false;
    int m_prepared = -1;
};

// Returns void because ASSERT_TRUE needs it. A failed save ends this helper alone; the calling
// test is marked failed but runs on.
void SavePng(const CqvImage& image, const std::string& path) {
    CqvPNGSaver saver;
    ASSERT_TRUE(saver.Save(image, CqvString(path.c_str())));
}

TEST(PanoramaCube, FaceSizesAndTooNarrowPanoramas) {
    // 2000 wide: R = 318.309..., N = 318, faces 636 square.
    Face wide(2000, 60, true);
    Face* faces[6] = {};
    ASSERT_EQ(
        CGenericTranslator::CylinderToCube(wide, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]),
        0);
    // The faces come back as raw pointers that the caller must delete.
    for (Face* face : faces) {
        ASSERT_TRUE(face);
        EXPECT_EQ(face->GetWidth(), 636);
        EXPECT_EQ(face->GetHeight(), 636);
        delete face;
    }
    // Under 7 pixels there is no face to make: 3, nothing made.
    for (int w : {1, 6}) {
        // 6 / (2 pi) is 0.95, which cuts down to N = 0; 7 / (2 pi) is 1.11, so N = 1 and the faces
        // are 2 square.
        Face narrow(w, 4, true);
        Face* none[6] = {};
        EXPECT_EQ(
            CGenericTranslator::SphereToCube(narrow, none[0], none[1], none[2], none[3], none[4], none[5]),
            3);
        for (Face* face : none)
            EXPECT_EQ(face, nullptr);
    }
    Face seven(7, 4, true);
    // The array still holds the addresses deleted above. ASSERT leaves the test on failure, before
    // the last loop could delete them a second time.
    ASSERT_EQ(
        CGenericTranslator::SphereToCube(seven, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]),
        0);
    EXPECT_EQ(faces[0]->GetWidth(), 2);
    for (Face* face : faces)
        delete face;
}

TEST(PanoramaCube, ResampledFacesMatchTheCubeGeometry) {
    const std::string python = cvtest::PythonWithNumpy();
    if (python.empty())
        GTEST_SKIP() << "the system's python3 with numpy (python3-numpy) is not installed";
    // A cube's side faces reach 45 degrees up, a height of 1 on the unit cylinder. The 200-row
    // cylinder covers that (100 / 81.49 = 1.23); the 90-row one does not (45 / 82.76 = 0.54), so
    // its side faces reach past the painted band.
    const struct {
        const char* kind;
        int width, height;
    } cases[] = {{"sph", 512, 256}, {"cyl", 512, 200}, {"cyl", 520, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.height));
        PanoramaScene scene(c.kind, "pano.png");
        ASSERT_TRUE(scene.Ready()) << scene.Exporter().GetSceneError();
        // Saved after the scene was prepared: preparing does not need the picture, the face calls
        // below do.
        SavePng(*PaintedPanorama(c.width, c.height, std::string(c.kind) == "sph"),
                scene.Folder() / "pano.png");
        CqvString paths[6];
        // Code 5: binary PPM, which the script reads with numpy alone.
        ASSERT_EQ(scene.Exporter().ExportPanoramaFaces(paths[0], paths[1], paths[2], paths[3], paths[4],
                                                       paths[5], 5),
                  0);
        // The order of the six outputs: front, left, back, right, up, down. The same order holds
        // for the faces built in memory.
        const char* const stems[6] = {"f", "l", "b", "r", "u", "d"};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(std::string(paths[i].ToCharString()),
                      scene.Folder() / "out_TX/Sphere2Cube_" + stems[i] + ".ppm");
        std::string out, errors;
        const int status =
            cvtest::RunTool(python,
                            {cvtest::ScriptPath("cube_faces_check.py"), c.kind, std::to_string(c.width),
                             std::to_string(c.height), scene.Folder() / "out_TX"},
                            out, errors);
        EXPECT_EQ(status, 0) << out << errors;
        std::cout << out;

        // The faces in memory are the faces written.
        CqvImage* built[6] = {};
        ASSERT_EQ(
            scene.Exporter().BuildPanoramaCube(built[0], built[1], built[2], built[3], built[4], built[5]),
            0);
        for (int i = 0; i < 6; ++i) {
            // Takes ownership of the built face.
            std::unique_ptr<CqvImage> face(built[i]);
            std::unique_ptr<CqvImage> written(CqvImageLoader().Load(paths[i]));
            ASSERT_TRUE(face && written);
            // PPM is lossless, so equality is exact. The reference cast throws if the built face
            // is not a CqvColor image; the loaded one is converted to that type first.
            EXPECT_TRUE(dynamic_cast<Face&>(*face).Equals(Face(*written))) << stems[i];
        }
    }
}

TEST(PanoramaCube, SeamIsBlendedAcross) {
    // A panorama black but for its last column: the front face's up quarter
    // reads across the seam, so it must show the column's light.
    Face pano(64, 32, true);
    // Column 63 lies at 63 / 10.19 = 6.18 radians, just short of the full turn, and so borders
    // column 0.
    for (int y = 0; y < 32; ++y)
        pano[y][63] = CqvColor(200, 200, 200);
    Face* faces[6] = {};
    ASSERT_EQ(
        CGenericTranslator::SphereToCube(pano, faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]),
        0);
    // Counts pixels with any light at all; how strong the blend is stays untested.
    int lit = 0;
    const Face& up = *faces[4];
    for (int y = 0; y < up.GetHeight(); ++y)
        for (int x = 0; x < up.GetWidth(); ++x)
            lit += up[y][x].red > 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
    for (Face* face : faces)
        delete face;
}

TEST(PanoramaCube, CubicPanoramaCopiesItsSixFiles) {
    cvtest::ScratchFolder source;
    std::filesystem::create_directory(source / "pan");
    // The letters stand in output order, so index i names both the source file and the returned
    // path.
    const std::string letters = "flbrud";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        Face face(8, 8, true);
        // Red tells the faces apart: 10 for f, 20 for l, up to 60 for d. A swapped pair would show
        // when the built faces are read below.
        face = CqvColor(static_cast<unsigned char>(10 * (i + 1)), 0, 0);
        SavePng(face, source / "pan/room" + letters[i] + ".png");
    }
    // An absolute pattern outside the scene's own folder; each letter in the brackets stands for
    // one file.
    PanoramaScene scene("cube", source / "pan/room[flbrud].png");
    ASSERT_TRUE(scene.Ready());
    CqvString paths[6];
    // The format code plays no part for cubic panoramas.
    ASSERT_EQ(
        scene.Exporter().ExportPanoramaFaces(paths[0], paths[1], paths[2], paths[3], paths[4], paths[5], 1),
        0);
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string name = std::string("room") + letters[i] + ".png";
        EXPECT_EQ(std::string(paths[i].ToCharString()), scene.Folder() / "out_TX/" + name);
        // Equal bytes show that the file is copied, not decoded and saved again.
        EXPECT_EQ(cvtest::ReadFile(scene.Folder() / "out_TX/" + name),
                  cvtest::ReadFile(source / "pan/" + name));
    }
    CqvImage* built[6] = {};
    ASSERT_EQ(scene.Exporter().BuildPanoramaCube(built[0], built[1], built[2], built[3], built[4], built[5]),
              0);
    for (int i = 0; i < 6; ++i) {
        std::unique_ptr<CqvImage> face(built[i]);
        EXPECT_EQ(Face(*face)[0][0].red, 10 * (i + 1));
    }

    // One face missing: 3 from both, and no face handed out.
    std::filesystem::remove(source / "pan/roomu.png");
    EXPECT_EQ(
        scene.Exporter().ExportPanoramaFaces(paths[0], paths[1], paths[2], paths[3], paths[4], paths[5], 1),
        3);
    // The array still holds the addresses of faces freed above, so the nulls checked next show
    // that the failing call clears its outputs.
    ASSERT_EQ(scene.Exporter().BuildPanoramaCube(built[0], built[1], built[2], built[3], built[4], built[5]),
              3);
    for (CqvImage* face : built)
        EXPECT_EQ(face, nullptr);
}

TEST(PanoramaCube, OtherPlanesAndUnreadablePanoramas) {
    // Result 1 means the shot has no panorama, 3 that its faces could not be made. The last
    // pattern has six characters, but one is a slash.
    const struct {
        const char* kind;
        const char* image;
        int result;
    } cases[] = {
        {"pln", "plate.png", 1},      // a plain image: no panorama
        {"sph", "missing.png", 3},    // cannot be read
        {"cyl", "narrow.png", 3},     // narrower than 7 pixels
        {"cube", "room.png", 3},      // no "[" in the pattern
        {"cube", "room[flb].png", 3}, // fewer than six letters
        {"cube", "room[f/brud].png", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.image);
        PanoramaScene scene(c.kind, c.image);
        ASSERT_TRUE(scene.Ready());
        SavePng(Face(6, 6, true), scene.Folder() / "narrow.png");
        // The plain plate exists and is wide enough, so its 1 comes from the plane's kind, not
        // from a failed read.
        SavePng(Face(16, 8, true), scene.Folder() / "plate.png");
        // A marker to show whether a call touches the paths.
        CqvString paths[6] = {CqvString("x"), CqvString("x"), CqvString("x"),
                              CqvString("x"), CqvString("x"), CqvString("x")};
        EXPECT_EQ(scene.Exporter().ExportPanoramaFaces(paths[0], paths[1], paths[2], paths[3], paths[4],
                                                       paths[5], 2),
                  c.result);
        // Neither result may leave an output folder behind.
        EXPECT_FALSE(cvtest::Exists(scene.Folder() / "out_TX"));
        CqvImage* built[6] = {};
        EXPECT_EQ(
            scene.Exporter().BuildPanoramaCube(built[0], built[1], built[2], built[3], built[4], built[5]),
            c.result);
        for (CqvImage* face : built)
            EXPECT_EQ(face, nullptr);
        // Only result 1 is held to leave the paths untouched; after 3 their content is not
        // checked.
        if (c.result == 1) {
            for (const CqvString& path : paths)
                EXPECT_EQ(std::string(path.ToCharString()), "x");
        }
    }
}

} // namespace
