// The check of a loaded message file against the built-in table: complete
// files are taken as they are, anything less is replaced by the English texts
// with a warning.
#include "MessageTestSupport.h"

#include "app/messages/tfMessageFile.h"
#include "app/messages/tfMessageTable.h"

#include <functional>
#include <optional>

namespace {

constexpr std::int32_t kExtraId = 7777777; // in no range of the table

std::string Line(std::int32_t id, const std::string& text) {
    return std::to_string(id) + " " + text + "\n";
}

// A translation of every built-in message, placeholders changed on purpose.
std::string Translated(std::int32_t id) {
    return "Übersetzt " + std::to_string(id) + " %s";
}

std::string TranslatedFile(bool dropLast) {
    const auto table = GetBuiltinMessages();
    std::string content = "// Deutsch\n";
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!dropLast || i + 1 < table.size())
            content += Line(table[i].id, Translated(table[i].id));
    return content;
}

struct CheckCase {
    const char* name;
    std::optional<std::string> file; // none: the file does not exist
    bool accepted;
    // Texts the catalogue must then hold for some ids (none: absent).
    std::vector<std::pair<std::int32_t, std::optional<std::string>>> probes;
};

std::vector<CheckCase> Cases() {
    const auto table = GetBuiltinMessages();
    const CtfBuiltinMessage first = table.front();
    const CtfBuiltinMessage last = table.back();
    return {
        {"complete in another language",
         TranslatedFile(false),
         true,
         {{first.id, Translated(first.id)}, {100005, Translated(100005)}, {last.id, Translated(last.id)}}},
        {"complete with one extra id",
         TranslatedFile(false) + Line(kExtraId, "Extra text"),
         true,
         {{kExtraId, "Extra text"}, {100044, Translated(100044)}}},
        {"every id but the last, plus an extra one",
         TranslatedFile(true) + Line(kExtraId, "Extra text"),
         false,
         {{kExtraId, std::nullopt}, {first.id, first.text}, {100005, "Ready"}, {last.id, last.text}}},
        {"an id given twice",
         TranslatedFile(false) + Line(100005, "Bereit"),
         true,
         {{100005, "Bereit"}, {100044, Translated(100044)}}},
        {"empty file", std::string(), false, {{first.id, first.text}, {100005, "Ready"}}},
        {"only comments and blank lines", std::string("// nothing\n\n   \n"), false, {{100005, "Ready"}}},
        {"missing file", std::nullopt, false, {{100005, "Ready"}, {last.id, last.text}}},
    };
}

class MessageFileCheckTest : public MessageCatalogueTest {};

TEST_F(MessageFileCheckTest, AcceptsCompleteFilesAndFallsBackOtherwise) {
    for (const CheckCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CqvMessageServer::GetInstance().Clear();
        m_prompter.prompts.clear();
        const std::string path =
            c.file ? WriteFile(*c.file) : ::testing::TempDir() + "no-such-messages.strings";

        CqvMessageServer::GetInstance().LoadFile(CqvString(path));
        EXPECT_EQ(CheckMessageFile(), c.accepted);

        if (c.accepted) {
            EXPECT_TRUE(m_prompter.prompts.empty());
        } else {
            ASSERT_EQ(m_prompter.prompts.size(), 1u);
            EXPECT_EQ(m_prompter.prompts[0].text,
                      CqvString("Invalid message file. The application will revert to default language "
                                "settings (English)."));
            EXPECT_EQ(m_prompter.prompts[0].buttonKind, 0);
            EXPECT_EQ(m_prompter.prompts[0].promptId, -1);
            // After the fallback the catalogue is exactly the built-in table.
            for (const CtfBuiltinMessage& message : GetBuiltinMessages())
                ASSERT_EQ(Catalogue(message.id), CqvString(message.text)) << message.id;
        }
        EXPECT_TRUE(ValidateMessageFile());
        for (const auto& [id, text] : c.probes) {
            if (text)
                EXPECT_EQ(Catalogue(id), CqvString(*text)) << id;
            else
                EXPECT_FALSE(Holds(id)) << id;
        }
    }
}

TEST_F(MessageFileCheckTest, ValidationLooksOnlyAtPresence) {
    // Empty texts and texts with other fields or placeholders still count.
    LoadDefaultMessages();
    CqvMessageServer& server = CqvMessageServer::GetInstance();
    server.SetMessage(100008, CqvString(""));
    server.SetMessage(1000004, CqvString("%g %g %g"));
    server.SetMessage(8000026, CqvString("Auswahl"));
    EXPECT_TRUE(ValidateMessageFile());
    EXPECT_TRUE(CheckMessageFile());
    EXPECT_TRUE(m_prompter.prompts.empty());
    EXPECT_EQ(Catalogue(100008), CqvString(""));
}

TEST_F(MessageFileCheckTest, DefaultsReplaceTableTextsAndKeepOthers) {
    CqvMessageServer& server = CqvMessageServer::GetInstance();
    server.SetMessage(100005, CqvString("Bereit"));
    server.SetMessage(kExtraId, CqvString("Extra text"));
    EXPECT_FALSE(ValidateMessageFile());
    LoadDefaultMessages();
    EXPECT_EQ(Catalogue(100005), CqvString("Ready"));
    EXPECT_EQ(Catalogue(kExtraId), CqvString("Extra text"));
    EXPECT_TRUE(ValidateMessageFile());
}

TEST_F(MessageFileCheckTest, OneMissingIdAnywhereRejectsTheFile) {
    // Missing in the middle of the table, not only at its ends.
    const auto table = GetBuiltinMessages();
    const std::int32_t missing = table[table.size() / 2].id;
    std::string content;
    for (const CtfBuiltinMessage& message : table)
        if (message.id != missing)
            content += Line(message.id, Translated(message.id));
    CqvMessageServer::GetInstance().LoadFile(CqvString(WriteFile(content)));
    EXPECT_FALSE(CheckMessageFile());
    EXPECT_EQ(m_prompter.prompts.size(), 1u);
    EXPECT_EQ(Catalogue(table.front().id), CqvString(table.front().text));
}

} // namespace
