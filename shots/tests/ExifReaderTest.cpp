/*
 * Tests the EXIF reader in three ways: fixture files are compared with a recorded listing, byte
 * strings built in memory are damaged on purpose, and single entries go straight to the typed
 * queries. A successful read fills an ExifEntryList of plain pointers, headed by an entry whose
 * count holds the byte order. The queries need that first entry to make sense of the bytes of the
 * others. A list filled by the reader goes to ClearExifEntries when a test is done with it.
 */
#include "ExifTestFiles.h"

#include "shots/fuzz/ExifFuzzEntry.h"
#include "shots/qvExif.h"

#include "platform/tests/FifoWatchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <sys/stat.h>

namespace {

using namespace shtest;

std::string DataPath(const std::string& name) {
    return std::string(TF_TEST_DATA_DIR) + "/" + name;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector, not an error, so callers check the size
    // first.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Reads bytes as a file would be read.
bool ReadMemory(std::vector<std::uint8_t> bytes, ExifEntryList& entries) {
    // The extra byte keeps the buffer from being empty, so that data() points at something even
    // for an input of no bytes. The size passed on leaves it out, so the reader sees just the
    // input.
    bytes.push_back(0);
    std::FILE* file = fmemopen(bytes.data(), bytes.size() - 1, "rb");
    if (file == nullptr)
        return false;
    const bool ok = ReadExifEntries(file, entries);
    std::fclose(file);
    return ok;
}

struct Expected {
    std::string group;
    std::int32_t tag;
    std::string value;
};

// exif-expected.txt: what exiftool -n reads from each fixture (see
// make-exif-fixtures.sh, which wrote both).
std::map<std::string, std::vector<Expected>> ReadExpected() {
    // The entries of a file stay in the order of the lines, because the fixture test compares them
    // by position.
    std::map<std::string, std::vector<Expected>> expected;
    std::ifstream in(DataPath("exif-expected.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string file, group, tag, value;
        std::getline(fields, file, '\t');
        std::getline(fields, group, '\t');
        std::getline(fields, tag, '\t');
        // No tab as delimiter here: the value is the rest of the line, whatever it contains.
        std::getline(fields, value);
        // libexif keeps the thumbnail's offset and length (513, 514) to
        // itself, as it does the pointers to sub-directories.
        const std::int32_t id = std::stoi(tag);
        if (id != 513 && id != 514)
            expected[file].push_back({group, id, value});
    }
    return expected;
}

// The entry's value as exiftool -n prints it, through the reader's queries.
std::string ValueText(const ExifEntry& order, const ExifEntry& entry) {
    // The queries need the byte order entry in the list they search, so a list of two is made for
    // the call. It borrows both entries and must not go to ClearExifEntries.
    const ExifEntryList one = {const_cast<ExifEntry*>(&order), const_cast<ExifEntry*>(&entry)};
    std::ostringstream text;
    if (entry.type == kExifAscii) {
        std::string s(entry.data.begin(), entry.data.end());
        // Cuts at the first NUL, so the five bytes of Make and its terminator give Make. Without a
        // NUL the whole string is kept.
        return s.substr(0, s.find('\0'));
    }
    if (entry.type == kExifUndefined) {
        // Text when printable, else the byte values.
        bool printable = true;
        for (std::uint8_t c : entry.data)
            printable = printable && c >= 0x20 && c < 0x7F;
        if (printable)
            return std::string(entry.data.begin(), entry.data.end());
        // The bytes 1, 2, 3, 0 become "1 2 3 0". Without the cast to int the stream would write
        // them as characters.
        for (std::size_t i = 0; i < entry.data.size(); ++i)
            text << (i ? " " : "") << int(entry.data[i]);
        return text.str();
    }
    // The rational query is asked first, because the integer query also answers for a rational,
    // with its numerator: 3/4 would print as 3.
    double rational = 0.0;
    // Holds an unsigned long in signed form: 0x80000001 comes back as -2147483647, and the cast
    // through uint32_t below prints it as 2147483649.
    std::int32_t integer = 0;
    if (GetExifRational(one, entry.tag, rational)) {
        text.precision(10);
        text << rational;
    } else if (GetExifInteger(one, entry.tag, integer)) {
        // Both arms as 64-bit: a signed value must not turn unsigned.
        text << (entry.type == kExifShort || entry.type == kExifLong ? std::int64_t(std::uint32_t(integer))
                                                                     : std::int64_t(integer));
    }
    return text.str();
}

TEST(ExifReader, FixturesReadAsExiftoolReadsThem) {
    const auto expected = ReadExpected();
    // Without this check an unreadable listing would let the loop below run no times and the test
    // pass.
    ASSERT_EQ(expected.size(), 14u);
    // 1 stands for little-endian and 0 for big-endian. at() throws for a file not listed, so a new
    // fixture needs a row here as well as a higher count above.
    const std::map<std::string, int> byteOrder = {
        {"big.tif", 0},        {"jfif.jpg", 0},       {"later-app1.jpg", 0},      {"little.tif", 1},
        {"plain.jpg", 0},      {"focal-zero.jpg", 0}, {"focal35-unknown.jpg", 0}, {"focal35-huge.jpg", 0},
        {"focal-half.tif", 1}, {"focal-huge.tif", 0}, {"focal-negative.tif", 1},  {"sensor-absurd.tif", 1},
        {"ultrawide.jpg", 0},  {"superzoom.tif", 0}};
    for (const auto& [file, entries] : expected) {
        ExifEntryList list;
        ASSERT_TRUE(ReadExifEntries(CqvString(DataPath("exif-seeds/" + file)), list)) << file;
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front()->tag, kExifByteOrderTag);
        EXPECT_EQ(int(list.front()->count), byteOrder.at(file)) << file;
        EXPECT_TRUE(list.front()->data.empty());
        // The pointer to the EXIF directory is not an entry of the list.
        std::vector<const ExifEntry*> read;
        for (std::size_t i = 1; i < list.size(); ++i)
            read.push_back(list[i]);
        ASSERT_EQ(read.size(), entries.size()) << file;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(read[i]->tag, entries[i].tag) << file << " entry " << i;
            const std::string value = ValueText(*list.front(), *read[i]);
            // Numbers are compared as numbers, since the same value may be written with different
            // digits. Text that merely looks like a number, in an ASCII or undefined entry, is
            // still compared character by character.
            const bool numeric = !entries[i].value.empty() &&
                                 entries[i].value.find_first_not_of("-0123456789.") == std::string::npos;
            if (numeric && read[i]->type != kExifUndefined && read[i]->type != kExifAscii) {
                EXPECT_NEAR(std::stod(value), std::stod(entries[i].value), 1e-9)
                    << file << " " << entries[i].group << " " << entries[i].tag;
            } else {
                EXPECT_EQ(value, entries[i].value) << file << " " << entries[i].group << " " << entries[i].tag;
            }
        }
        ClearExifEntries(list);
        EXPECT_TRUE(list.empty());
    }
}

TEST(ExifReader, NoHeaderMeansFalseAndAnUntouchedList) {
    // FF D8 opens a JPEG, II or MM a TIFF. The length of a JPEG segment counts its own two bytes:
    // 00 08 covers them and the six after. The inputs go wrong at different points before a first
    // directory could be read.
    const std::vector<std::vector<std::uint8_t>> files = {
        {},
        {0xFF},
        {'G', 'I', 'F', '8', '9', 'a'},
        {0xFF, 0xD8, 0xFF, 0xD9},                                  // no segment at all
        {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x08, 'X', 'M', 'P', 0, 0, 0}, // an APP1 that is not Exif
        {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 'J', 'F'},             // a segment past the end
        {'I', 'I', 43, 0, 8, 0, 0, 0, 0, 0},                        // not 42
        {'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0},            // first directory at all ones
        {'I', 'I', 42, 0, 0x00, 0x10, 0, 0, 0, 0},                  // first directory past the end
        {'M', 'M', 0, 42, 0, 0, 0},                                 // cut short
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        ExifEntryList list;
        EXPECT_FALSE(ReadMemory(files[i], list)) << i;
        EXPECT_TRUE(list.empty()) << i;
    }
    ExifEntryList list;
    EXPECT_FALSE(ReadExifEntries(CqvString("/nonexistent/photo.jpg"), list));
}

// A FIFO or a folder named as a photograph holds no EXIF data; the FIFO is
// never waited on.
TEST(ExifReader, OnlyRegularFilesAreRead) {
    char pattern[] = "/tmp/tf-exif-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string fifo = folder + "/fifo.jpg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((folder + "/folder.jpg").c_str(), 0700), 0);
    for (const std::string& path : {fifo, folder + "/folder.jpg"}) {
        // Opening a FIFO to read can block until a writer comes, which would hang the test. A
        // release count other than 0 means that the reader was stuck on it.
        FifoWatchdog watchdog(fifo, std::chrono::milliseconds(3000));
        ExifEntryList list;
        EXPECT_FALSE(ReadExifEntries(CqvString(path.c_str()), list)) << path;
        watchdog.Done();
        EXPECT_EQ(watchdog.Releases(), 0) << path << " was waited on";
        EXPECT_TRUE(list.empty()) << path;
    }
    ::unlink(fifo.c_str());
    ::rmdir((folder + "/folder.jpg").c_str());
    ::rmdir(folder.c_str());
}

TEST(ExifReader, NonExifApp1BeforeExifIsSkipped) {
    const std::vector<std::uint8_t> plain = ReadBytes(DataPath("exif-seeds/plain.jpg"));
    ASSERT_GT(plain.size(), 4u);
    // A start marker and an APP1 segment of length 10: two length bytes and eight of text that is
    // not an Exif header.
    std::vector<std::uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x0A, 'h', 't', 't', 'p', ':', '/', '/', 'x'};
    // Leaves out the start marker of plain.jpg, since the bytes already have one; the size check
    // above makes begin() + 2 valid.
    bytes.insert(bytes.end(), plain.begin() + 2, plain.end());
    ExifEntryList list;
    ASSERT_TRUE(ReadMemory(bytes, list));
    double focal = 0.0;
    EXPECT_TRUE(GetExifRational(list, 37386, focal));
    EXPECT_EQ(focal, 7.0);
    ClearExifEntries(list);
}

TEST(ExifReader, HostileStructuresGiveAPartialList) {
    const std::vector<RawEntry> ifd0 = {{271, kExifAscii, 5, {'M', 'a', 'k', 'e', 0}},
                                        {274, kExifShort, 1, Le16(1)}};
    // 5/0 has a zero denominator: the entry itself is kept in the list, but the rational query
    // must refuse it.
    const std::vector<RawEntry> exif = {{37386, kExifRational, 1, Rational(7, 1)},
                                        {41486, kExifRational, 1, Rational(5, 0)}};
    struct Case {
        const char* name;
        void (*spoil)(TiffLayout&);
        std::vector<std::int32_t> tags; // what is left, byte-order entry first
    };
    // A directory is a 2-byte entry count followed by 12-byte entries: tag 2, type 2, count 4,
    // value or offset 4. So ifd0 + 2 + 4 is the count of the first entry, 271, and ifd0 + 2 + 12 +
    // 2 the type of the second, 274. Just the entry hit drops out, and those after it are still
    // read.
    const Case cases[] = {
        {"as built", [](TiffLayout&) {}, {1, 271, 274, 37386, 41486}},
        // A directory met twice is read twice, and no more.
        {"EXIF directory is IFD 0", [](TiffLayout& t) { Put32(t.bytes, t.exifPointerValue, t.ifd0); },
         {1, 271, 274, 271, 274}},
        {"IFD 1 is IFD 0", [](TiffLayout& t) { Put32(t.bytes, t.ifd1PointerAt, t.ifd0); },
         {1, 271, 274, 37386, 41486, 271, 274}},
        {"EXIF directory past the end", [](TiffLayout& t) { Put32(t.bytes, t.exifPointerValue, 0x7FFFFFF0); },
         {1, 271, 274}},
        {"huge count", [](TiffLayout& t) { Put32(t.bytes, t.ifd0 + 2 + 4, 0x40000000); }, {1, 274, 37386, 41486}},
        {"type outside 1-12", [](TiffLayout& t) { Put16(t.bytes, t.ifd0 + 2 + 12 + 2, 13); },
         {1, 271, 37386, 41486}},
        {"entry count past the end", [](TiffLayout& t) { Put16(t.bytes, t.exif, 0xFFFF); }, {}},
    };
    for (const Case& c : cases) {
        TiffLayout tiff = BuildTiff(ifd0, exif, {});
        c.spoil(tiff);
        ExifEntryList list;
        const bool ok = ReadMemory(tiff.bytes, list);
        EXPECT_TRUE(ok) << c.name;
        std::vector<std::int32_t> tags;
        for (const ExifEntry* e : list)
            tags.push_back(e->tag);
        // An empty tags list leaves open what the reader picks up beyond IFD 0. The byte order
        // entry, 271 and 274 make the three.
        if (!c.tags.empty())
            EXPECT_EQ(tags, c.tags) << c.name;
        else
            EXPECT_GE(tags.size(), 3u) << c.name; // IFD 0 stays whatever the EXIF directory holds
        // Holds for the entries kept, whatever the damage: five ASCII characters take 1 * 5 bytes,
        // one rational 8. The byte order entry at 0 has no data and is left out.
        for (std::size_t i = 1; i < list.size(); ++i)
            EXPECT_EQ(list[i]->data.size(), std::size_t(GetExifTypeSize(list[i]->type)) * list[i]->count) << c.name;
        double value = 0.0;
        EXPECT_FALSE(GetExifRational(list, 41486, value)) << c.name << ": zero denominator";
        ClearExifEntries(list);
    }
}

TEST(ExifReader, DirectoryPointingAtItselfEnds) {
    // The 0 in entry 34665 is overwritten below, once the layout is known: exif + 2 + 12 + 8
    // passes the entry count, the first entry, and the tag, type and count of the second.
    TiffLayout tiff = BuildTiff({{274, kExifShort, 1, Le16(1)}},
                                {{37386, kExifRational, 1, Rational(7, 1)}, {34665, kExifLong, 1, Le32(0)}}, {});
    // The EXIF directory's second entry points back at the EXIF directory.
    Put32(tiff.bytes, tiff.exif + 2 + 12 + 8, tiff.exif);
    ExifEntryList list;
    ASSERT_TRUE(ReadMemory(tiff.bytes, list));
    // libexif refuses the looping directory; the rest stays.
    EXPECT_LT(list.size(), 10u);
    std::int32_t orientation = 0;
    EXPECT_TRUE(GetExifInteger(list, 274, orientation));
    ClearExifEntries(list);
}

TEST(ExifReader, MakerNoteKeepsItsData) {
    // Forty bytes, 0xA0 to 0xC7, do not fit the four-byte value field of an entry, so the reader
    // has to fetch them from elsewhere in the file.
    std::vector<std::uint8_t> note(40);
    for (std::size_t i = 0; i < note.size(); ++i)
        note[i] = static_cast<std::uint8_t>(0xA0 + i);
    const TiffLayout tiff = BuildTiff({{274, kExifShort, 1, Le16(3)}},
                                      {{37500, kExifUndefined, std::uint32_t(note.size()), note}}, {});
    ExifEntryList list;
    ASSERT_TRUE(ReadMemory(tiff.bytes, list));
    const ExifEntry* entry = FindExifEntry(list, 37500);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->data, note);
    ClearExifEntries(list);
}

TEST(ExifReader, TypedQueries) {
    ExifEntry order{kExifByteOrderTag, 0, 1, {}}; // little-endian
    struct Case {
        ExifEntry entry;
        bool integerFound;
        std::int32_t integer;
        bool rationalFound;
        double rational;
    };
    // Numbers are little-endian here, so 34 12 reads as 0x1234, and with a count of 2 the first
    // value is returned. The integer query gives the numerator of a rational, even for 3/0, where
    // the rational query fails. A count of 0 fails both.
    const Case cases[] = {
        {{10, kExifByte, 1, {0xFE}}, true, 254, false, 0},
        {{10, kExifShort, 2, {0x34, 0x12, 0, 0}}, true, 0x1234, false, 0},
        {{10, kExifShort, 1, {0xFF, 0xFF}}, true, 65535, false, 0},
        {{10, kExifLong, 1, {1, 0, 0, 0x80}}, true, std::int32_t(0x80000001u), false, 0},
        {{10, kExifSShort, 1, {0xFE, 0xFF}}, true, -2, false, 0},
        {{10, kExifSLong, 1, {0xFE, 0xFF, 0xFF, 0xFF}}, true, -2, false, 0}, // first byte, signed
        {{10, kExifAscii, 2, {'A', 0}}, true, 'A', false, 0},
        {{10, kExifShort, 0, {}}, false, 0, false, 0},
        {{10, kExifRational, 1, Rational(3, 4)}, true, 3, true, 0.75},
        {{10, kExifSRational, 1, Rational(std::uint32_t(-3), 4)}, true, -3, true, -0.75},
        {{10, kExifRational, 1, Rational(3, 0)}, true, 3, false, 0},
        {{10, kExifRational, 0, {}}, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        // A copy, because the case is const and the list wants a non-const pointer. Both entries
        // live on the stack, so this list is not cleared.
        ExifEntry entry = c.entry;
        const ExifEntryList list = {&order, &entry};
        std::int32_t integer = 0;
        double rational = 0.0;
        EXPECT_EQ(GetExifInteger(list, 10, integer), c.integerFound) << entry.type << "/" << entry.count;
        if (c.integerFound) {
            EXPECT_EQ(integer, c.integer) << entry.type;
        }
        EXPECT_EQ(GetExifRational(list, 10, rational), c.rationalFound) << entry.type << "/" << entry.count;
        if (c.rationalFound) {
            EXPECT_EQ(rational, c.rational);
        }
        EXPECT_FALSE(GetExifInteger(list, 11, integer)) << "absent tag";
    }
    // Without the byte-order entry nothing reads.
    ExifEntry lone{10, kExifShort, 1, {1, 0}};
    std::int32_t integer = 0;
    EXPECT_FALSE(GetExifInteger({&lone}, 10, integer));
}

// The fuzz target's seeds through its own entry, whole and cut short.
TEST(ExifFuzzSeeds, Replay) {
    // The number is what shotsFuzzExif must return for the whole file.
    const std::pair<const char*, int> seeds[] = {
        {"plain.jpg", 21}, {"jfif.jpg", 12}, {"later-app1.jpg", 12}, {"little.tif", 18}, {"big.tif", 20},
    };
    for (const auto& [name, entries] : seeds) {
        const std::vector<std::uint8_t> bytes = ReadBytes(DataPath(std::string("exif-seeds/") + name));
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(shotsFuzzExif(bytes.data(), bytes.size()), entries) << name;
        // Every shorter length, from nothing to one byte less than the file, may lose entries but
        // must not give kExifFuzzBroken.
        for (std::size_t size = 0; size < bytes.size(); ++size)
            EXPECT_NE(shotsFuzzExif(bytes.data(), size), kExifFuzzBroken) << name << " cut to " << size;
    }
}

} // namespace
