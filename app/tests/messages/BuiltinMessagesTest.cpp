// The built-in message table, the message file shipped from it, and the ids
// that the application names.
#include "MessageTestSupport.h"

#include "app/messages/tfMessageFile.h"
#include "app/messages/tfMessageTable.h"
#include "app/messages/tfMessages.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

// The newline-separated fields of a command text.
std::vector<CqvString> Fields(const CqvString& text) {
    std::vector<CqvString> fields(1);
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text.GetAt(i) == u'\n')
            fields.emplace_back();
        else
            fields.back() += static_cast<char16_t>(text.GetAt(i));
    }
    return fields;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class BuiltinMessagesTest : public MessageCatalogueTest {};

TEST_F(BuiltinMessagesTest, TableIsAscendingWithTextsTheFileCanCarry) {
    const auto table = GetBuiltinMessages();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().id, 100000);
    EXPECT_EQ(table.back().id, 15100202);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string text(table[i].text);
        if (i > 0) {
            EXPECT_LT(table[i - 1].id, table[i].id) << "after " << table[i - 1].id;
        }
        EXPECT_FALSE(text.empty()) << table[i].id;
        EXPECT_EQ(text.find('\\'), std::string::npos) << table[i].id;
        EXPECT_EQ(text.find('"'), std::string::npos) << table[i].id;
        EXPECT_NE(text.front(), ' ') << table[i].id;
    }
}

TEST_F(BuiltinMessagesTest, ShippedFilePassesAndMatchesTheTable) {
    ASSERT_TRUE(CqvMessageServer::GetInstance().LoadFile(CqvString(TF_MESSAGE_FILE)));
    EXPECT_TRUE(CheckMessageFile());
    EXPECT_TRUE(m_prompter.prompts.empty());
    for (const CtfBuiltinMessage& message : GetBuiltinMessages())
        EXPECT_EQ(Catalogue(message.id), CqvString(message.text)) << message.id;
    // Numbers without an entry stay without one.
    for (const std::int32_t gap : {100048, 201030, 201031, 201032, 4000023, 8000068, 8007001, 15100017})
        EXPECT_FALSE(Holds(gap)) << gap;
}

TEST_F(BuiltinMessagesTest, WrittenFileIsReadBackTextForText) {
    const std::string path = WriteFile("old content\n");
    ASSERT_TRUE(WriteMessageFile(CqvString(path)));
    EXPECT_EQ(ReadAll(path), ReadAll(TF_MESSAGE_FILE));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0444, 0444u) << "readable by every user";

    // A folder that does not exist: nothing is written, no error hidden.
    const std::string nowhere = ::testing::TempDir() + "no-such-folder/Tessaform.strings";
    EXPECT_FALSE(WriteMessageFile(CqvString(nowhere)));
    EXPECT_NE(stat(nowhere.c_str(), &info), 0);
}

TEST_F(BuiltinMessagesTest, CommandTextsSplitIntoTheirFields) {
    LoadDefaultMessages();
    EXPECT_EQ(Catalogue(100008), CqvString("&New\nCreate a new document\nNew"));
    EXPECT_EQ(
        Fields(Catalogue(100008)),
        (std::vector<CqvString>{CqvString("&New"), CqvString("Create a new document"), CqvString("New")}));
    // The tool tip of the modelling toolbar's select button.
    EXPECT_EQ(Fields(Catalogue(8000026)),
              (std::vector<CqvString>{CqvString("#"), CqvString(""), CqvString("Select")}));
    // Fifteen recent-file entries without caption.
    for (std::int32_t id = 100014; id <= 100028; ++id)
        EXPECT_EQ(Catalogue(id), CqvString("#\nOpen this document")) << id;
    EXPECT_EQ(Catalogue(100013), CqvString("Recent File\nOpen this document"));
}

TEST_F(BuiltinMessagesTest, FallbackLeavesTheTablesGapsEmpty) {
    EXPECT_FALSE(CheckMessageFile()); // an empty catalogue
    for (const std::int32_t gap : {201030, 201031, 201032}) {
        EXPECT_FALSE(Holds(gap)) << gap;
        EXPECT_TRUE(Catalogue(gap).IsEmpty()) << gap;
    }
    EXPECT_TRUE(Holds(201029));
    EXPECT_TRUE(Holds(201033));
}

TEST_F(BuiltinMessagesTest, TextsKeepTheirOwnCharacters) {
    LoadDefaultMessages();
    struct Probe {
        std::int32_t id;
        const char16_t* text;
    };
    const Probe probes[] = {
        {8000000, u"Tessaform\u00AE documents"},
        {4000017, u"90\u00B0 CW"},
        {201037,
         u"Check to set the field of view (degree to which the movie is \u201Czoomed\u201D) when your user "
         u"start the movie. Type the constraint value in the Pixel Zoom field."},
        {15100200, u"&Hide\tCtrl+H"},
        {15100202, u"Show &only selected\tCtrl+Shift+H"},
        {8003500,
         u"You are attempting to delete a locator that is used to define your World Space. This will "
         u"invalidate the World Space. \nWould you like to continue ?"},
        {15100013,
         u"The indicated texture size exceeds the size of the input images!\n Are you sure you want this "
         u"size?"},
        {9000014, u"Normal (50%)"},
        {8000065, u"https://www.quarvel.com/support/"},
        {8007003,
         u"https://www.quarvel.com/downloads/patches/index.php?pr=%s&ve=%d.%d.%d&bu=%d&pl=%s&decl=ok"},
        {8007004, u"https://www.quarvel.com/"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(Catalogue(p.id), CqvString(p.text)) << p.id;
}

TEST_F(BuiltinMessagesTest, EveryNamedIdIsInTheTable) {
    LoadDefaultMessages();
#define TF_EXPECT_IN_TABLE(name, id) EXPECT_TRUE(Holds(name)) << #name << " " << id;
    TF_APP_MESSAGE_IDS(TF_EXPECT_IN_TABLE)
#undef TF_EXPECT_IN_TABLE
}

TEST_F(BuiltinMessagesTest, TranslatedPlaceholdersReadNoValueTheyWereNotGiven) {
    // A complete file whose progress text asks for more, and other, values
    // than the two numbers it is filled with.
    std::string content;
    for (const CtfBuiltinMessage& message : GetBuiltinMessages())
        content +=
            std::to_string(message.id) + " " +
            (message.id == kMsgExtractingTextureOf ? std::string("%s %s %s %n") : std::string(message.text)) +
            "\n";
    CqvMessageServer::GetInstance().LoadFile(CqvString(WriteFile(content)));
    ASSERT_TRUE(CheckMessageFile());

    const std::int64_t index = 1, count = 3;
    EXPECT_EQ(tfFormatMessage(kMsgExtractingTextureOf, {index + 1, count}), CqvString("2 3 %s %n"));
    EXPECT_EQ(tfFormatMessage(kMsgExtractingTextureOf), CqvString("%s %s %s %n"));
    EXPECT_EQ(tfFormatMessage(kMsgProcessingObject, {CqvString("Box %d %n")}),
              CqvString("Processing object: Box %d %n."));
}

TEST_F(BuiltinMessagesTest, BuiltinTextsAreFilledInOrder) {
    LoadDefaultMessages();
    EXPECT_EQ(tfFormatMessage(kMsgExtractingTextureOf, {std::int64_t{2}, std::int64_t{5}}),
              CqvString("Extracting Texture 2 of 5..."));
    EXPECT_EQ(tfFormatMessage(kMsgOutOfMemory, {CqvString("Tessaform")}),
              CqvString("Tessaform has run out of memory. Aborting."));
    EXPECT_EQ(tfFormatMessage(kMsgVersionNumber,
                              {std::int64_t{6}, std::int64_t{0}, std::int64_t{1}, std::int64_t{42}}),
              CqvString("6.0.1 (Build 42)"));
}

} // namespace
