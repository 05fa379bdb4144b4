/*
 * Reads focal lengths from photographs through the document and checks the value, the return value
 * and the prompt shown. The files are fixtures from the test data folder plus small ones written
 * into a TempDir, several with one property missing or out of range. A lens focal length with
 * sensor data is scaled to the film width of a camera device in the document, or to 32 when there
 * is none. A second test passes several photographs at once, where the first one decides.
 */
#include "ExifTestFiles.h"
#include "ShotKernelSupport.h"

#include "shots/qvExif.h"

#include <unistd.h>

namespace {

using namespace shtest;

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X in place, so it needs a writable string, and m_path is set
        // after it has succeeded.
        std::string pattern = (std::filesystem::temp_directory_path() / "tfshots-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempDir() {
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do. An empty path means that no folder was made.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

TEST(ExifCameraData, FocalLengthCases) {
    TempDir dir;
    const std::string seeds = std::string(TF_TEST_DATA_DIR) + "/exif-seeds/";
    // Just the start and end markers of a JPEG, with no segment between them that could hold EXIF
    // data.
    ASSERT_TRUE(WriteFile(dir / "no-exif.jpg", {0xFF, 0xD8, 0xFF, 0xD9}));
    ASSERT_TRUE(WriteFile(dir / "no-focal.tif", BuildTiff({{274, kExifShort, 1, Le16(1)}}, {}, {}).bytes));
    // A 7 mm lens with no sensor data: the value is taken times four, which gives 28 and the
    // prompt about the default.
    ASSERT_TRUE(WriteFile(dir / "focal-only.tif",
                          BuildTiff({{274, kExifShort, 1, Le16(1)}}, {{37386, kExifRational, 1, Rational(7, 1)}}, {})
                              .bytes));
    // A resolution of 0/1 gives no sensor width, so this too must end at 4 * 7 = 28 rather than in
    // a division by zero.
    ASSERT_TRUE(WriteFile(
        dir / "zero-resolution.tif",
        BuildTiff({}, {{37386, kExifRational, 1, Rational(7, 1)}, {40962, kExifShort, 1, Le16(2272)},
                       {41486, kExifRational, 1, Rational(0, 1)}, {41488, kExifShort, 1, Le16(2)}},
                  {})
            .bytes));
    // A 35 mm equivalent no rectilinear lens has, alone or with a lens focal
    // length of 1 mm and no sensor data (four times it: 4 mm).
    ASSERT_TRUE(WriteFile(dir / "focal35-4.tif", BuildTiff({}, {{41989, kExifShort, 1, Le16(4)}}, {}).bytes));
    // 7 and 8 stand on either side of the limit: 7 counts as no focal length, 8 is taken as it is.
    ASSERT_TRUE(WriteFile(dir / "focal35-7.tif", BuildTiff({}, {{41989, kExifShort, 1, Le16(7)}}, {}).bytes));
    ASSERT_TRUE(WriteFile(dir / "focal35-8.tif", BuildTiff({}, {{41989, kExifShort, 1, Le16(8)}}, {}).bytes));
    ASSERT_TRUE(WriteFile(
        dir / "focal-1mm.tif",
        BuildTiff({}, {{41989, kExifShort, 1, Le16(4)}, {37386, kExifRational, 1, Rational(1, 1)}}, {})
            .bytes));

    // Sensor width in mm: 2272 pixels at 4000 to the inch make 14.4272. A 7 mm lens on a film
    // width of 32 then gives 32 * 7 / 14.4272 + 0.5, about 16.03.
    const double inchSensor = 2272 * 25.4 / 4000.0;
    enum Devices { kNoDevice, kFirst36, kSelected24 };
    struct Case {
        std::string file;
        Devices devices;
        bool read;
        // Compared when read is true; the 0.0 in the failing rows is not looked at.
        double focal;
        std::int32_t prompt; // 0: none
    };
    // The plain.jpg rows differ in the device alone: about 16.03 without one, 17.97 with the 36 mm
    // device and 12.14 with the selected 24 mm one. Prompt 4000028 goes with a successful read,
    // the other two with a failed one.
    const Case cases[] = {
        {seeds + "jfif.jpg", kFirst36, true, 75.0, 0},
        {seeds + "later-app1.jpg", kNoDevice, true, 75.0, 0},
        {seeds + "plain.jpg", kNoDevice, true, 32.0 * 7.0 / inchSensor + 0.5, 0},
        {seeds + "plain.jpg", kFirst36, true, 36.0 * 7.0 / inchSensor + 0.5, 0},
        {seeds + "plain.jpg", kSelected24, true, 24.0 * 7.0 / inchSensor + 0.5, 0},
        {seeds + "little.tif", kNoDevice, true, 32.0 * 35.0 / 30.0 + 0.5, 0},
        {seeds + "big.tif", kFirst36, true, 50.0, 4000028}, // unit 7
        {dir / "focal-only.tif", kNoDevice, true, 28.0, 4000028},
        {dir / "zero-resolution.tif", kNoDevice, true, 28.0, 4000028},
        {dir / "no-focal.tif", kNoDevice, false, 0.0, 4000027},
        {dir / "no-exif.jpg", kNoDevice, false, 0.0, 4000026},
        {dir / "missing.jpg", kNoDevice, false, 0.0, 4000026},
        // Focal lengths no lens has count as none.
        {seeds + "focal-zero.jpg", kNoDevice, false, 0.0, 4000027},
        {seeds + "focal35-unknown.jpg", kNoDevice, true, 32.0 * 7.0 / inchSensor + 0.5, 0},
        {seeds + "focal35-huge.jpg", kNoDevice, true, 200.0, 4000028},
        {seeds + "focal-half.tif", kNoDevice, false, 0.0, 4000027},
        {seeds + "focal-huge.tif", kNoDevice, false, 0.0, 4000027},
        {seeds + "focal-negative.tif", kNoDevice, false, 0.0, 4000027},
        {seeds + "sensor-absurd.tif", kFirst36, false, 0.0, 4000027},
        // Wider than any rectilinear lens (under 8 mm in 35 mm terms): the
        // 1.54 mm phone module without sensor data (6.2 mm) too.
        {seeds + "ultrawide.jpg", kNoDevice, false, 0.0, 4000027},
        {dir / "focal35-4.tif", kNoDevice, false, 0.0, 4000027},
        {dir / "focal35-7.tif", kNoDevice, false, 0.0, 4000027},
        {dir / "focal-1mm.tif", kNoDevice, false, 0.0, 4000027},
        {dir / "focal35-8.tif", kNoDevice, true, 8.0, 0},
        {seeds + "superzoom.tif", kNoDevice, true, 3000.0, 0},
    };
    // The file without a header is named.
    const auto texts = [](std::int32_t id, const std::string& file) -> std::string {
        // The prompt shows the file name without its folder.
        if (id == 4000026)
            return "No exif header in file " + std::filesystem::path(file).filename().string() +
                   ": the focal length below is used.";
        return id == 4000027 ? "Cannot get focal information from exif data"
                             : "No CCD information in exif data, default used";
    };
    for (const Case& c : cases) {
        Document doc;
        if (c.devices != kNoDevice) {
            doc.Shots().AddCameraDevice(new CqvCameraDevice); // 36 x 24
            // The 36 mm device is there in this case too, so the result shows that the selected
            // device wins over the first.
            if (c.devices == kSelected24) {
                auto* selected = new CqvCameraDevice;
                selected->SetFilmBack(CqvCameraDevice::kKnown, 24.0, 16.0);
                doc.SelectOnly(doc.Shots().AddCameraDevice(selected));
            }
        }
        Listener listener;
        double focal = -1.0;
        EXPECT_EQ(doc.Shots().ReadExifCameraData(CqvString(c.file), focal), c.read) << c.file;
        if (c.read) {
            EXPECT_NEAR(focal, c.focal, 1e-12) << c.file << " devices " << c.devices;
        }
        if (c.prompt == 0) {
            EXPECT_TRUE(listener.prompts.empty()) << c.file;
        } else {
            EXPECT_EQ(listener.prompts, std::vector<std::string>{texts(c.prompt, c.file)}) << c.file;
            EXPECT_EQ(listener.rememberKeys, std::vector<std::int32_t>{c.prompt}) << c.file;
        }
    }
}

// Photographs loaded together: the first one's EXIF gives the focal length;
// when it has no header, the prompt names each of them that has none.
TEST(ExifCameraData, PhotographsWithoutHeaderAreNamed) {
    TempDir dir;
    const std::string seeds = std::string(TF_TEST_DATA_DIR) + "/exif-seeds/";
    ASSERT_TRUE(WriteFile(dir / "house-1.jpg", {0xFF, 0xD8, 0xFF, 0xD9}));
    ASSERT_TRUE(WriteFile(dir / "house-3.jpg", {0xFF, 0xD8, 0xFF, 0xD9}));
    // In the first case jfif.jpg has a header but is neither used nor named, because house-1.jpg
    // comes first and has none. In the last, the header of the first file is enough and
    // house-1.jpg raises no prompt.
    struct Case {
        std::vector<std::string> files;
        bool read;
        std::string prompt; // empty: none
    } cases[] = {
        {{dir / "house-1.jpg", seeds + "jfif.jpg", dir / "house-3.jpg"},
         false,
         "No exif header in file house-1.jpg, house-3.jpg: the focal length below is used."},
        {{dir / "house-1.jpg"}, false, "No exif header in file house-1.jpg: the focal length below is used."},
        {{seeds + "jfif.jpg", dir / "house-1.jpg"}, true, ""},
    };
    for (const Case& c : cases) {
        Document doc;
        Listener listener;
        std::vector<CqvString> paths;
        for (const std::string& f : c.files)
            paths.emplace_back(f.c_str());
        double focal = -1.0;
        EXPECT_EQ(doc.Shots().ReadExifCameraData(paths, focal), c.read) << c.files.front();
        EXPECT_EQ(listener.prompts,
                  c.prompt.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.prompt});
    }
    Document doc;
    double focal = -1.0;
    // An empty list fails without touching focal, which keeps its -1.
    EXPECT_FALSE(doc.Shots().ReadExifCameraData(std::vector<CqvString>{}, focal));
    EXPECT_EQ(focal, -1.0);
}

} // namespace
