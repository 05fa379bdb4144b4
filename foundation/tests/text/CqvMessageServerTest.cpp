/*
 * Checks how numbered lines in a catalogue file become the message table of CqvMessageServer, and
 * how that table is set and queried directly. Catalogue text goes to a temporary file, is loaded
 * through the single shared server, and a scan over a range of ids is then compared with an
 * expected map. The server outlives each test, so the fixture clears it before and after every
 * one.
 */
#include "foundation/text/CqvMessageServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A catalogue written to a temporary file for one test.
class TempCatalogue {
public:
    explicit TempCatalogue(const std::string& bytes) {
        // The process id separates test programs running at the same time, and the counter
        // separates catalogues made within one program.
        m_path = (fs::temp_directory_path() /
                  ("tf-catalogue-" + std::to_string(getpid()) + "-" + std::to_string(s_next++) + ".strings"))
                     .string();
        // The unnamed stream is closed at the end of this statement, so the bytes are written out
        // before a test opens the path. Binary mode keeps LF and CR LF exactly as given.
        std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~TempCatalogue() { fs::remove(m_path); }
    const std::string& Path() const { return m_path; }

private:
    static inline int s_next = 0;
    std::string m_path;
};

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// Every id the catalogue holds within a range wide enough for the fixtures.
std::map<int, std::u16string> Table() {
    std::map<int, std::u16string> table;
    CqvString text;
    for (int id = -2000; id <= 2000; ++id)
        if (CqvMessageServer::GetInstance().FindMessage(id, text))
            table[id] = std::u16string(reinterpret_cast<const char16_t*>(text.GetData()), text.GetLength());
    return table;
}

// The line is 3 + 1019 = 1022 bytes long and still loads. The next constant is one byte longer and
// must leave no entry.
const std::string kLong1022 = "21 " + std::string(1022 - 3, 'x');
const std::string kLong1023 = "22 " + std::string(1023 - 3, 'y');
// Bytes past the limit that would read as an entry if the line were split.
const std::string kLongWithTail = "23 " + std::string(1019, 'z') + "24 spurious";

std::string Fixture() {
    return "// a comment\n"
           "   // an indented comment\n"
           "\n"
           "\t \t\n"
           "1 Hello\n"
           "2\tTabbed\n"
           "3 \t  indented text \t  \n"
           "4\tTab then words with blanks\n"
           "5 line one\\nline two\n"
           "6 ends with escape\\n\n"
           "7 a\\\\n b\n"
           "8 back\\slash \\x alone\\\n"
           "0 zero id\n"
           "00 also zero\n"
           "abc no number\n"
           "-12 negative id\n"
           "12abc trailing letters\n"
           "99\n"
           "9\n"
           "20 first\n"
           "20 second\n" +
           kLong1022 + "\n" + kLong1023 + "\n" + kLongWithTail + "\n" +
           "30 caf\xC3\xA9 \xF0\x9F\x98\x80\n"
           "31 broken \xFF text\n"
           "32 last line without line feed";
}

// Ids 0, 9, 99, 22, 23 and 24 must stay absent: zero, no text, or an overlong line. "12abc" gives
// id 12 with the letters dropped. In entry 7 the file holds two backslashes and an n: the first
// backslash stays, the second joins the n as a line feed. Entry 31 keeps the bad byte FF as the
// unit DCFF.
const std::map<int, std::u16string> kExpected = {
    {1, u"Hello"},
    {2, u"Tabbed"},
    {3, u"indented text"},
    {4, u"Tab then words with blanks"},
    {5, u"line one\nline two"},
    {6, u"ends with escape\n"},
    {7, u"a\\\n b"},
    {8, u"back\\slash \\x alone\\"},
    {-12, u"negative id"},
    {12, u"trailing letters"},
    {20, u"second"},
    {21, std::u16string(1019, u'x')},
    {30, u"caf\u00E9 \U0001F600"},
    {31, u"broken \xDCFF text"},
    {32, u"last line without line feed"},
};

class MessageServerTest : public ::testing::Test {
protected:
    void SetUp() override { CqvMessageServer::GetInstance().Clear(); }
    void TearDown() override { CqvMessageServer::GetInstance().Clear(); }
};

} // namespace

TEST_F(MessageServerTest, FixtureGivesExactlyTheTable) {
    for (const bool crlf : {false, true}) {
        SCOPED_TRACE(crlf ? "CR LF" : "LF");
        const TempCatalogue file(crlf ? WithCrLf(Fixture()) : Fixture());
        // Id 500 lies inside the scanned range but not in kExpected, so the comparison fails
        // unless LoadFile drops older entries.
        CqvMessageServer::GetInstance().SetMessage(500, "left from before");
        EXPECT_TRUE(CqvMessageServer::GetInstance().LoadFile(file.Path().c_str()));
        EXPECT_EQ(Table(), kExpected);
    }
}

TEST_F(MessageServerTest, ReplacementOff) {
    CqvMessageServer& server = CqvMessageServer::GetInstance();
    server.SetMessage(1, "kept");
    const TempCatalogue file("1 new\n20 first\n20 second\n40 added\n");
    // With replacement off the first text for an id wins, even within one file: 20 stays "first".
    EXPECT_TRUE(server.ReadFile(file.Path().c_str(), false));
    const std::map<int, std::u16string> want = {{1, u"kept"}, {20, u"first"}, {40, u"added"}};
    EXPECT_EQ(Table(), want);
    EXPECT_TRUE(server.ReadFile(file.Path().c_str(), true));
    const std::map<int, std::u16string> replaced = {{1, u"new"}, {20, u"second"}, {40, u"added"}};
    EXPECT_EQ(Table(), replaced);
}

// ReadFile merges into the table, while LoadFile empties it first, so a failed LoadFile still
// loses the earlier messages.
TEST_F(MessageServerTest, MissingFile) {
    CqvMessageServer& server = CqvMessageServer::GetInstance();
    server.SetMessage(3, "three");
    const CqvString missing = (fs::temp_directory_path() / "tf-no-such-catalogue.strings").c_str();
    EXPECT_FALSE(server.ReadFile(missing, true));
    EXPECT_EQ(server.GetMessage(3), "three"); // unchanged
    EXPECT_FALSE(server.LoadFile(missing));
    EXPECT_TRUE(Table().empty()); // cleared first
}

TEST_F(MessageServerTest, SetGetFind) {
    CqvMessageServer& server = CqvMessageServer::GetInstance();
    // SetMessage strips leading blanks and line feeds but keeps trailing blanks, unlike entry 3 of
    // the fixture, which is trimmed at both ends.
    server.SetMessage(7, " \t\nleading trimmed  ");
    EXPECT_EQ(server.GetMessage(7), "leading trimmed  ");
    server.SetMessage(7, "replaced");
    EXPECT_EQ(server.GetMessage(7), "replaced");
    EXPECT_TRUE(server.GetMessage(8).IsEmpty());
    // The preset text shows that a failed FindMessage leaves its argument alone, whereas
    // GetMessage answers a missing id with an empty string.
    CqvString out("untouched");
    EXPECT_FALSE(server.FindMessage(8, out));
    EXPECT_EQ(out, "untouched");
    EXPECT_TRUE(server.FindMessage(7, out));
    EXPECT_EQ(out, "replaced");
    EXPECT_EQ(&server, &CqvMessageServer::GetInstance());
}
