/*
 * Checks the preferences record in memory and in its XML file form: defaults, ownership of the
 * codec setting blocks, a full write and read, and how the reader treats odd, out-of-range or
 * refused input. SetEveryStoredValue supplies a record unlike the defaults, PrefsFile wraps
 * hand-written elements in the expected document, and ReadText and WriteText give access to the
 * raw bytes. Test files lie in the temporary folder and are removed at the end of each test. The
 * file tests rely on POSIX calls and on the xmllint and python3 commands.
 */
#include "kernel/preferences/CqvPreferences.h"

#include "foundation/files/PathUtils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened gives
// an empty string, not an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the next line of a test reads it.
    std::ofstream(path, std::ios::binary) << text;
}

std::string TempPath(const std::string& name) {
    // The process id keeps test runs that share the folder apart. No separator is added, because
    // TempDir ends in one.
    return testing::TempDir() + "prefs-" + std::to_string(::getpid()) + "-" + name;
}

// A file of the preferences format holding the given value elements.
std::string PrefsFile(const std::string& values) {
    // The values go in as they stand, so the caller must escape them for XML and end each element
    // with a line break. An empty string gives an empty PREFS element.
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
           "<QVML v=\"6.0\">\n<PREFS>\n" +
           values + "</PREFS>\n</QVML>\n";
}

// Runs a shell command and answers its standard output and exit status.
std::pair<std::string, int> RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {"", -1};
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // pclose answers a wait status, not the plain exit code: an exit code of 1 arrives as 256. The
    // callers compare with 0 only, which means success in both forms.
    return {out, ::pclose(pipe)};
}

// Every stored preference set to a value other than its default.
void SetEveryStoredValue(CqvPreferences& p) {
    // A new stored preference needs a line here with a value unlike its default, and the element
    // counts in the write and read test then have to grow with it.
    p.Set2DBkColor(CqvColor(7, 14, 31));
    p.Set3DBkColor(CqvColor(14, 27, 60));
    p.SetDefaultColor(CqvColor(21, 40, 89));
    p.SetSelectedColor(CqvColor(28, 53, 118));
    p.SetMultiAxisColor(CqvColor(35, 66, 147));
    p.SetObjectTransparency(1);
    p.SetRenderBkColor(CqvColor(49, 92, 205));
    p.SetPWDefaultFocal(8.0625e-3);
    p.SetPWUseExifFocal(false);
    // The characters &, < and the quote must be escaped in an attribute, so each text value tests
    // the escaping on the way out and back.
    p.SetPWLensToLoadPath(CqvString("value 10 &<\""));
    p.SetPWAutoLoadLens(true);
    p.SetCacheSize(1);
    p.SetClearUndoBufferOnSave(false);
    p.SetJPEGQuality(1);
    p.SetJPEGOptimize(true);
    p.SetJPEGProgressive(true);
    p.SetJPEGSmoothing(1);
    p.SetPNGCompression(1);
    p.SetPNGInterlace(true);
    p.SetTGACompression(true);
    p.SetTIFFCompression(1);
    p.SetQTRenderQualityStatic(1022);
    p.SetQTRenderQualityMotion(1023);
    p.SetQTOptimalMinFov(true);
    p.SetQTOptimalDefFov(true);
    p.SetQTFovMinZoom(26.0625e-3);
    p.SetQTFovDefZoom(27.0625e-3);
    p.SetQTWindowsWidth(1028);
    p.SetQTWindowsHeight(1029);
    p.SetQTTileWidth(1030);
    p.SetQTTileHeight(1031);
    p.SetQTAutoTiling(true);
    p.SetQTAutoTileSize(1033);
    p.SetQTMakePreview(false);
    p.SetQTPreviewSource(1035);
    p.SetQTPreviewFile(CqvString("value 36 &<\""));
    p.SetQTPreviewSize(1037);
    p.SetQTBlurPreview(false);
    p.SetQTGrayPreview(false);
    p.SetAnnotationArtist(CqvString("value 40 &<\""));
    p.SetAnnotationAuthor(CqvString("value 41 &<\""));
    p.SetAnnotationCopyright(CqvString("value 42 &<\""));
    p.SetAnnotationCreationDate(CqvString("value 43 &<\""));
    p.SetAnnotationDescription(CqvString("value 44 &<\""));
    p.SetAnnotationFullName(CqvString("value 45 &<\""));
    p.SetAnnotationSoftware(CqvString("value 46 &<\""));
    p.SetAnnotationURLLink(CqvString("value 47 &<\""));
    p.SetQTCodecType(0x61626330u);
    p.SetQTCodecQuality(1049);
    p.SetQTPreviewCodecType(0x61626332u);
    p.SetQTPreviewCodecQuality(1051);
    p.SetSW3DQuality(1);
    p.SetSW3DGeometryQuality(1);
    p.SetThumbnailSize(64);
    // The reader passes over values it does not accept, so a value must be acceptable as well as
    // unlike the default. 128 survives the round trip, where 300 would be dropped and the default
    // kept.
    p.SetPW3DTextureSize(128);
    // Written to the file but not taken from it by the reader, so the round trip test handles this
    // one separately.
    p.SetPWBorderSize(1);
    // Nine digits are more than the six that default stream formatting prints, so a shortened
    // number would not read back equal.
    p.SetPWBlending(0.123456789);
    p.SetPWEqualization(0.123456789);
    p.SetPWDisplayDistortion(false);
    p.SetPWMoveAsFrame(true);
    p.SetPWDisplayGrid(true);
    p.SetPWLookAtAfterStitch(false);
    p.SetPWGridStep(1001);
    p.SetPWInteractiveColor(CqvColor(192, 65, 66));
    p.SetPWGridColor(CqvColor(199, 78, 95));
    p.SetPWSelectedColor(CqvColor(206, 91, 124));
    p.SetPWStitchedColor(CqvColor(213, 104, 153));
    p.SetPWForceStitchedColor(CqvColor(220, 117, 182));
    p.SetPWProofPreviewType(3);
    p.SetPWPreviewModeCylinder(0);
    p.SetPWBlendingSize(1000);
    p.SetPWInterpolationMethod(1);
    p.SetActiveHandleColor(CqvColor(255, 182, 71));
    p.SetCameraColor(CqvColor(6, 195, 100));
    p.SetLocatorColor(CqvColor(13, 208, 129));
    p.SetMarkerColor(CqvColor(20, 221, 158));
    p.SetGuidingLinesColor(CqvColor(27, 234, 187));
    p.SetToolColor(CqvColor(34, 247, 216));
    p.SetXAxisColor(CqvColor(41, 4, 245));
    p.SetYAxisColor(CqvColor(48, 17, 18));
    p.SetZAxisColor(CqvColor(55, 30, 47));
    p.SetWireframeColor(CqvColor(62, 43, 76));
    p.SetConstraintColor(CqvColor(69, 56, 105));
    p.SetRulerColor(CqvColor(76, 69, 134));
    p.SetMagnifierEnable(false);
    p.SetMagnifierSize(1086);
    p.SetMagnifierZoom(1087);
    p.SetHighResidual(88.0625e-3);
    p.SetLowResidual(89.0625e-3);
    p.SetProgressiveCalibration(false);
    p.SetImageEditor(CqvString("value 91 &<\""));
    p.SetTmpDir(CqvString("value 92 &<\""));
    p.SetUpAxis(0);
    p.SetEdgeAngle(1);
    p.SetSnappingTolerance(3);
    p.SetManipSize(1);
    p.SetManipLineWidth(1);
    p.SetBkgTextureSize(0);
    p.SetTextureProxySize(10);
    p.SetAntiAliasing(false);
    p.SetMaxTextureExtractSize(1016);
    p.SetUnfoldTextureUsed(false);
    p.SetDegreesPerTexture(1);
    p.SetDistanceUnits(1);
    p.SetAngleUnits(7);
    p.SetMeasurementNbDecimals(1);
    p.SetPopupSelectionMode(true);
    p.SetPopupTransform(true);
    p.SetPopupPrimitives(true);
    p.SetPopupMarkers(true);
    p.SetPopupModelCreation(true);
    p.SetPopupFaceModeling(true);
    p.SetVTObjectTextureSize(25);
    p.SetVTHighlightColor(CqvColor(30, 203, 236));
    p.SetVTVerticalPolygonColor(CqvColor(37, 216, 9));
    p.SetVTNewOpenSavePopup(true);
    p.SetVTImportPopup(true);
    p.SetVTPrimitivesPopup(true);
    // The two blocks differ in length and content, so a mix-up of their keys shows. The second
    // ends in a zero byte, which must count as data and not as an end mark.
    const unsigned char movie[5] = {1, 2, 3, 4, 5};
    const unsigned char preview[2] = {0xFF, 0};
    p.SetQTCodecSettings(movie, 5);
    p.SetQTPreviewCodecSettings(preview, 2);
}

// The value elements of a written file, one per line.
std::vector<std::string> ValueLines(const std::string& text) {
    // Relies on the writer starting each value element on a line of its own without indentation.
    // rfind with position 0 tests just the start of the line, so the QVML and PREFS lines fall
    // out, as do further lines of a binary object.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("<V", 0) == 0)
            lines.push_back(line);
    return lines;
}

TEST(Preferences, FreshRecordDefaults) {
    const CqvPreferences p;
    EXPECT_EQ(p.Get2DBkColor(), CqvColor(128, 128, 128));
    EXPECT_EQ(p.GetMultiAxisColor(), CqvColor(0, 148, 228));
    EXPECT_EQ(p.GetQTCodecType(), 0x6A706567u);
    EXPECT_EQ(p.GetQTPreviewCodecType(), 0x6A706567u);
    EXPECT_EQ(p.GetQTCodecQuality(), 3);
    EXPECT_EQ(p.GetQTPreviewCodecQuality(), 1);
    // The temporary folder depends on the machine, so the expected value is asked for and not
    // spelled out.
    EXPECT_EQ(p.GetTmpDir(), GetTempFolder());
    EXPECT_EQ(p.GetAnnotationSoftware(), "QUARVEL Software");
    EXPECT_FALSE(p.GetAnnotationURLLink().IsEmpty());
    EXPECT_EQ(p.GetDistanceUnits(), 2);
    EXPECT_EQ(p.GetAngleUnits(), 8);
    EXPECT_EQ(p.GetQTExtraCount1(), 36);
    EXPECT_DOUBLE_EQ(p.GetPWBlending(), 0.65);
    // The pointer value 1 and the count -1 are results the getter could not leave by accident: the
    // checks below prove that it writes both outputs even when there is no block.
    const unsigned char* block = reinterpret_cast<const unsigned char*>(1);
    int count = -1;
    p.GetQTCodecSettings(&block, &count);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(count, 0);
}

TEST(Preferences, DefaultCacheBudgetByMemory) {
    const std::uint64_t MiB = 1024 * 1024;
    // The pairs sit on both sides of each step: the budget rises from 0 to 25 at 127 MiB, to 50 at
    // 255 MiB and to 75 at 511 MiB, and stays at 75 for 2048 MiB.
    const std::pair<std::uint64_t, int> cases[] = {{126 * MiB, 0},  {127 * MiB, 25}, {254 * MiB, 25},
                                                   {255 * MiB, 50}, {510 * MiB, 50}, {511 * MiB, 75},
                                                   {2048 * MiB, 75}};
    for (const auto& [memory, budget] : cases)
        EXPECT_EQ(CqvPreferences::DefaultCacheSize(memory), budget) << memory / MiB;
}

TEST(Preferences, CodecSettingsAreOwnedCopies) {
    // Created with new so that the original can end in the middle of the test.
    auto* a = new CqvPreferences;
    const unsigned char bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    a->SetQTCodecSettings(bytes, 10);
    // Copied along with the block. It gives the later SetDefaults something to reset, which shows
    // that the call did its work although the block stayed.
    a->SetQTOptimalDefFov(true);
    CqvPreferences b(*a);
    const unsigned char *pa = nullptr, *pb = nullptr;
    int na = 0, nb = 0;
    a->GetQTCodecSettings(&pa, &na);
    b.GetQTCodecSettings(&pb, &nb);
    // Different addresses show that the copy has a block of its own. The comparison after the
    // delete would read freed memory if the copy had kept the original's pointer.
    EXPECT_NE(pa, pb);
    EXPECT_EQ(nb, 10);
    delete a;
    EXPECT_EQ(std::vector<unsigned char>(pb, pb + nb), std::vector<unsigned char>(bytes, bytes + 10));

    // SetDefaults keeps the blocks and resets everything else.
    b.SetDefaults();
    b.GetQTCodecSettings(&pb, &nb);
    EXPECT_EQ(nb, 10);
    EXPECT_FALSE(b.GetQTOptimalDefFov());

    // A length of 0 or below removes the block, even though a valid pointer comes with it.
    for (int empty : {0, -5}) {
        b.SetQTCodecSettings(bytes, empty);
        b.GetQTCodecSettings(&pb, &nb);
        EXPECT_EQ(pb, nullptr);
        EXPECT_EQ(nb, 0);
    }
}

TEST(PreferencesFile, EveryStoredValueSurvivesAWriteAndARead) {
    CqvPreferences written;
    SetEveryStoredValue(written);
    // A border size other than 0 goes into the file, so that the 0 after reading is the reader's
    // doing.
    written.SetPWBorderSize(7);
    const std::string path = TempPath("all.ini");
    ASSERT_TRUE(written.WriteFile(CqvString(path)));
    const std::string text = ReadText(path);

    // A well-formed XML file, by an independent reader.
    EXPECT_EQ(RunCommand("xmllint --noout '" + path + "' 2>&1").second, 0)
        << RunCommand("xmllint --noout '" + path + "' 2>&1").first;
    // No leading tabs: indentation off. The root names the file with its absolute path.
    EXPECT_EQ(text.find("\n\t"), std::string::npos);
    // Because the root element holds the path, two files can be equal byte for byte only if they
    // were written to the same path.
    EXPECT_NE(text.find("path=\"" + path + "\""), std::string::npos);

    // Every stored value differs from its default in the file ...
    const std::string defaultPath = TempPath("defaults.ini");
    ASSERT_TRUE(CqvPreferences().WriteFile(CqvString(defaultPath)));
    const auto ours = ValueLines(text), defaults = ValueLines(ReadText(defaultPath));
    // The two elements more than in the default file are the two codec blocks. ASSERT is needed,
    // since the loop below indexes both lists by these sizes.
    ASSERT_EQ(ours.size(), 121u);
    ASSERT_EQ(defaults.size(), 119u); // empty codec settings are not written
    // i walks the full file and j the default one. A binary object has no partner among the
    // defaults, so j moves on only for a compared line. This needs both files to list their
    // elements in the same order.
    for (std::size_t i = 0, j = 0; i < ours.size(); ++i) {
        if (ours[i].rfind("<VBLOB", 0) == 0)
            continue;
        EXPECT_NE(ours[i], defaults[j++]);
    }

    // ... and reads back into a fresh record; the border size is always 0.
    CqvPreferences read;
    ASSERT_TRUE(read.ReadFile(CqvString(path)));
    EXPECT_EQ(read.GetPWBorderSize(), 0);
    EXPECT_DOUBLE_EQ(read.GetPWBlending(), 0.123456789); // every digit kept
    // The reader gives a border size of 0, so the 7 has to go before the two records can produce
    // equal files.
    written.SetPWBorderSize(0);
    ASSERT_TRUE(written.WriteFile(CqvString(path)));
    const std::string again = ReadText(path);
    // The record that was read is written over the same path, and the text must match to the byte.
    // This compares all stored settings at once, without a getter for each.
    ASSERT_TRUE(read.WriteFile(CqvString(path)));
    EXPECT_EQ(ReadText(path), again);
    std::remove(path.c_str());
    std::remove(defaultPath.c_str());
}

TEST(PreferencesFile, CodecBlocksDecodeIndependently) {
    // Base64 works in groups of three bytes. The sizes 1, 2 and 3 cover each remainder, and 45
    // takes a longer run of whole groups.
    for (int size : {1, 2, 3, 45}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
        // The bytes step down by 7, so neighbours differ and a shifted byte shows. From i = 36 the
        // difference is negative and the cast wraps it: 251 - 252 = -1 becomes 255.
        for (int i = 0; i < size; ++i)
            bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(251 - 7 * i);
        CqvPreferences p;
        p.SetQTCodecSettings(bytes.data(), size);
        const std::string path = TempPath("codec.ini");
        ASSERT_TRUE(p.WriteFile(CqvString(path)));
        const std::string text = ReadText(path);
        const auto open = text.find("<![CDATA[");
        const auto close = text.find("]]>", open);
        ASSERT_NE(open, std::string::npos);
        // The 9 is the length of the opening CDATA mark, so what is left is exactly the text
        // between the marks.
        const std::string base64 = text.substr(open + 9, close - open - 9);
        // Python's base64 decoder gives the bytes, then zeros to a group of three.
        const auto [decoded, status] =
            RunCommand("printf '%s' '" + base64 +
                       "' | python3 -c \"import base64,sys;"
                       "sys.stdout.write(base64.b64decode(sys.stdin.read()).hex())\"");
        ASSERT_EQ(status, 0);
        std::string expected;
        char hex[3];
        // Rounds the size up to a whole group: a size of 1 gives (1 + 2) / 3 * 3 = 3, so one data
        // byte and two zeros are expected, while 45 stays 45.
        for (int i = 0; i < (size + 2) / 3 * 3; ++i) {
            std::snprintf(hex, sizeof hex, "%02x", i < size ? bytes[static_cast<std::size_t>(i)] : 0);
            expected += hex;
        }
        EXPECT_EQ(decoded, expected);

        CqvPreferences back;
        ASSERT_TRUE(back.ReadFile(CqvString(path)));
        const unsigned char* block = nullptr;
        int count = 0;
        back.GetQTCodecSettings(&block, &count);
        // The fill zeros must not come back: a block of 1 byte reads as 1 byte, although the
        // encoded text holds 3.
        EXPECT_EQ(std::vector<unsigned char>(block, block + count), bytes);
        std::remove(path.c_str());
    }
}

// Each row plants a small file, reads it into a prepared record and checks what came of it. Apart
// from the refused files at the end, ReadFile answers true even when it passes over a value, so
// one bad element does not cost the user the rest of the file.
TEST(PreferencesFile, ReadingCases) {
    struct Case {
        const char* what;
        std::string values;
        std::function<void(const CqvPreferences&)> check;
    };
    // Supplies the expected value where a default is not spelled out as a number in the rows, such
    // as the cache size.
    const CqvPreferences fresh;
    // In the colour row, red 300 keeps 300 - 256 = 44 and the absent blue counts as 0. In the
    // thumbnail row PW-2DTextureSize comes first in the file and its 256 still wins, so the
    // precedence goes by key and not by position.
    const Case cases[] = {
        {"the last of two equal keys counts",
         "<VINT n=\"QV-CacheSize\" v=\"10\"/>\n<VINT n=\"QV-CacheSize\" v=\"50\"/>\n",
         [](const CqvPreferences& p) { EXPECT_EQ(p.GetCacheSize(), 50); }},
        {"an element of another kind never sets a preference", "<VINT n=\"QV-2DBkColor\" v=\"5\"/>\n",
         [](const CqvPreferences& p) { EXPECT_EQ(p.Get2DBkColor(), CqvColor(128, 128, 128)); }},
        {"booleans: true is no number, 2 is true",
         "<VBOOL n=\"TF-MagnifierEnable\" v=\"true\"/>\n<VBOOL n=\"PW-DisplayGrid\" v=\"2\"/>\n",
         [](const CqvPreferences& p) {
             // This setting is on by default, so false shows that the element was taken and its
             // text counted as 0, not that it was ignored.
             EXPECT_FALSE(p.GetMagnifierEnable());
             EXPECT_TRUE(p.GetPWDisplayGrid());
         }},
        {"a channel keeps its low 8 bits", "<VCLR n=\"QV-3DBkColor\" r=\"300\" g=\"1\"/>\n",
         [](const CqvPreferences& p) { EXPECT_EQ(p.Get3DBkColor(), CqvColor(44, 1, 0)); }},
        {"the second thumbnail key wins",
         "<VINT n=\"PW-2DTextureSize\" v=\"256\"/>\n<VINT n=\"QV-ThumbnailSize\" v=\"64\"/>\n",
         [](const CqvPreferences& p) { EXPECT_EQ(p.GetThumbnailSize(), 256); }},
        {"the border size is never read", "<VINT n=\"PW-BorderSize\" v=\"5\"/>\n",
         [](const CqvPreferences& p) { EXPECT_EQ(p.GetPWBorderSize(), 0); }},
        {"each codec type from its own key", "<VINT n=\"QT-PreviewCodecType\" v=\"1836070006\"/>\n",
         [](const CqvPreferences& p) {
             // The file holds only the preview key, so the main codec type keeps its default.
             // 1836070006 is 0x6D703476 in decimal.
             EXPECT_EQ(p.GetQTCodecType(), 0x6A706567u);
             EXPECT_EQ(p.GetQTPreviewCodecType(), 0x6D703476u); // "mp4v"
         }},
        {"values out of their range are passed over",
         "<VINT n=\"QV-CacheSize\" v=\"150\"/>\n<VINT n=\"TF-MeasurementNbDecimals\" v=\"6\"/>\n"
         "<VINT n=\"PW-3DTextureSize\" v=\"300\"/>\n<VINT n=\"TF-SnappingTolerance\" v=\"1\"/>\n"
         "<VREAL n=\"PW_DefaultFocal\" v=\"0\"/>\n<VREAL n=\"PW-Blending\" v=\"1.5\"/>\n"
         "<VINT n=\"TF-AngleMeasurementUnits\" v=\"2\"/>\n<VINT n=\"VT-ObjectTextureSize\" v=\"75\"/>\n"
         "<VINT n=\"TF-EdgeAngle\" v=\"359\"/>\n",
         [&fresh](const CqvPreferences& p) {
             // A value that is passed over leaves the setting as it was; it is not moved to the
             // nearest end of the range.
             EXPECT_EQ(p.GetCacheSize(), fresh.GetCacheSize());
             EXPECT_EQ(p.GetMeasurementNbDecimals(), 2);
             EXPECT_EQ(p.GetPW3DTextureSize(), 512);
             EXPECT_EQ(p.GetSnappingTolerance(), 10);
             EXPECT_EQ(p.GetPWDefaultFocal(), 40.0);
             EXPECT_EQ(p.GetPWBlending(), 0.65);
             EXPECT_EQ(p.GetAngleUnits(), 8);
             EXPECT_EQ(p.GetVTObjectTextureSize(), 100);
             EXPECT_EQ(p.GetEdgeAngle(), 359); // the end of a range is in it
         }},
        {"numbers beyond their type are passed over, not cut to 32 bits",
         "<VINT n=\"QV-CacheSize\" v=\"4294967346\"/>\n<VINT n=\"JPEG-Quality\" v=\"-4294967246\"/>\n"
         "<VINT n=\"QV-ObjectTransparency\" v=\"99999999999999999999999\"/>\n"
         "<VINT n=\"QT-CodecType\" v=\"4294967296\"/>\n<VINT n=\"QT-PreviewCodecType\" v=\"4294967295\"/>\n",
         [&fresh](const CqvPreferences& p) {
             // 4294967346 is 2^32 + 50, so a cut to 32 bits would turn it into an ordinary 50. The
             // JPEG value is -2^32 + 50 and would become 50 in the same way.
             EXPECT_EQ(p.GetCacheSize(), fresh.GetCacheSize());
             EXPECT_EQ(p.GetJPEGQuality(), fresh.GetJPEGQuality());
             EXPECT_EQ(p.GetObjectTransparency(), fresh.GetObjectTransparency());
             // 4294967296 is one more than an unsigned 32-bit number can hold, so the default
             // stays.
             EXPECT_EQ(p.GetQTCodecType(), 0x6A706567u);
             EXPECT_EQ(p.GetQTPreviewCodecType(), 0xFFFFFFFFu); // in an unsigned 32-bit range
         }},
        {"reals that are not finite are passed over",
         "<VREAL n=\"TF-HighResidual\" v=\"1e400\"/>\n<VREAL n=\"TF-LowResidual\" v=\"nan\"/>\n"
         "<VREAL n=\"QT-FovMinZoom\" v=\"-inf\"/>\n",
         [](const CqvPreferences& p) {
             // 1e400 is beyond the largest double and cannot be read as a finite number. It is
             // dropped just like the spelled-out nan and -inf.
             EXPECT_EQ(p.GetHighResidual(), 3.0);
             EXPECT_EQ(p.GetLowResidual(), 1.0);
             EXPECT_EQ(p.GetQTFovMinZoom(), 2.0);
         }},
        {"a binary object gives only the bytes it holds",
         "<VBLOB n=\"QT-CodecSettings\" s=\"40\"><![CDATA[AQID]]></VBLOB>\n"
         "<VBLOB n=\"QT-PreviewCodecSettings\" s=\"-3\"><![CDATA[AQID]]></VBLOB>\n",
         [](const CqvPreferences& p) {
             const unsigned char* block = nullptr;
             int count = 0;
             p.GetQTCodecSettings(&block, &count);
             // The element claims 40 bytes, but AQID decodes to the three bytes 1, 2, 3, so the
             // count must follow the data. ASSERT keeps the next line from indexing a shorter
             // block, and it leaves only this lambda, not the whole test.
             ASSERT_EQ(count, 3);
             EXPECT_EQ(block[2], 3);
             p.GetQTPreviewCodecSettings(&block, &count);
             // A negative size gives no block, although the element has data.
             EXPECT_EQ(count, 0);
         }},
        {"text with escapes", "<VSTR n=\"QV-ImageEditor\" v=\"a &amp; &lt;b&gt; &quot;c&quot;\"/>\n",
         [](const CqvPreferences& p) { EXPECT_EQ(p.GetImageEditor(), "a & <b> \"c\""); }},
    };
    const std::string path = TempPath("case.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(path, PrefsFile(c.values));
        CqvPreferences p;
        // The record starts with a codec block and a border size of 9, so the rows on these two
        // see a real change and not a value that was there from the start.
        const unsigned char old[2] = {9, 9};
        p.SetQTCodecSettings(old, 2);
        p.SetPWBorderSize(9);
        ASSERT_TRUE(p.ReadFile(CqvString(path)));
        c.check(p);
    }

    // An empty PREFS element: only the codec settings and the border size change.
    WriteText(path, PrefsFile(""));
    CqvPreferences p;
    const unsigned char old[2] = {9, 9};
    p.SetQTCodecSettings(old, 2);
    p.SetPWBorderSize(9);
    // A setting that the file does not mention keeps its present value. Reading lays the file over
    // the record and does not begin with SetDefaults.
    p.SetCacheSize(33);
    ASSERT_TRUE(p.ReadFile(CqvString(path)));
    int count = -1;
    // Null is accepted for the output that is not wanted.
    p.GetQTCodecSettings(nullptr, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(p.GetPWBorderSize(), 0);
    EXPECT_EQ(p.GetCacheSize(), 33);

    // Not XML, another root, a missing file: false and nothing changed.
    const std::pair<std::string, const char*> refused[] = {
        {"not xml at all <", "not XML"},
        {"<?xml version=\"1.0\"?><OTHER><PREFS><VINT n=\"QV-CacheSize\" v=\"1\"/></PREFS></OTHER>",
         "other root"},
    };
    // The second text is well-formed and holds a valid cache size of 1, so it is refused for its
    // root element alone, and the 33 must stay.
    for (const auto& [text, what] : refused) {
        SCOPED_TRACE(what);
        WriteText(path, text);
        // Set again for each text: a reader that cleared the border size before deciding to refuse
        // the file would be caught by the check for 9.
        p.SetPWBorderSize(9);
        EXPECT_FALSE(p.ReadFile(CqvString(path)));
        EXPECT_EQ(p.GetPWBorderSize(), 9);
        EXPECT_EQ(p.GetCacheSize(), 33);
    }
    std::remove(path.c_str());
    EXPECT_FALSE(p.ReadFile(CqvString(path)));
    EXPECT_EQ(p.GetPWBorderSize(), 9);
}

TEST(PreferencesFile, FailedWritesLeaveWhatWasThere) {
    // A missing folder: false, and nothing is created.
    const std::string folder = TempPath("missing-folder");
    EXPECT_FALSE(CqvPreferences().WriteFile(CqvString(folder + "/prefs.ini")));
    struct stat st;
    // A non-zero result from stat means the folder does not exist, so the writer did not create it
    // on the way.
    EXPECT_NE(::stat(folder.c_str(), &st), 0);

    // A write stopped part-way by a file size limit leaves the old file.
    const std::string path = TempPath("limited.ini");
    const std::string old = PrefsFile("<VINT n=\"QV-CacheSize\" v=\"12\"/>\n");
    WriteText(path, old);
    // The size limit holds for a whole process, and a lowered hard limit cannot normally be raised
    // again, so it is set in a child and the test process keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the exit handlers and buffered output inherited
    // from the test program. Code 0 stands for a write reported as done and 3 for one reported as
    // failed.
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write past the limit fail
        // with an error, so that WriteFile gets the chance to answer false.
        std::signal(SIGXFSZ, SIG_IGN);
        // 1000 bytes is less than a full preferences file needs, so writing starts normally and
        // fails on the way.
        const rlimit limit = {1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(CqvPreferences().WriteFile(CqvString(path)) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells a normal exit from an end by a signal, as the exit code has a meaning only in the
    // first case.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // The old text must be there to the last byte, so the writer may not truncate or overwrite the
    // target before the new content is complete.
    EXPECT_EQ(ReadText(path), old);
    std::remove(path.c_str());
}

} // namespace
