/*
 * Tests an integer edit: how text becomes a number, how a range refuses or clamps values, and how
 * integers pass to and from a data server. The fixture binds the edit to a recording data part, so
 * a change notice makes the edit fetch the part's answer and the Return key sends the typed value
 * back. Prompts go to a log that answers at once, so a refusal can be counted without a dialog.
 */
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/tests/ScrollTestSupport.h"

#include "kernel/data/CqvDataServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kNumberId = 930;

class PromptLog : public CqvMessagePrompter {
public:
    int Prompt(const CqvString& text, int, int) override {
        prompts.push_back(text.ToCharString());
        return 1;
    }
    std::vector<std::string> prompts;
};

class CgdEditIntegerTest : public ::testing::Test {
public:
    void SetUp() override {
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        // The widget server and the prompter are reached through static state, so TearDown has to
        // clear both before these members are destroyed.
        CqvMessagePrompter::SetInstance(&prompter);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 100), 1));
        ASSERT_TRUE(edit.Create(&parent, CqvRect(10, 10, 130, 32), 5));
        edit.BindData(kNumberId, -1);
    }
    void TearDown() override {
        // The edit is declared last and so is destroyed before the parent, which must not be left
        // holding a pointer to it.
        parent.RemoveChild(&edit);
        CqvMessagePrompter::SetInstance(nullptr);
        CgdWidgetGroup::SetServer(nullptr);
    }
    void Serve(int value) {
        // The answer is set before the notice, because the edit reads it while handling
        // NotifyChange.
        part.answer = RecordingPart::Answer::kInt;
        part.intValue = value;
        edit.NotifyChange(31, false, false);
    }

    ClfLookAndFeelHandler looks;
    RecordingPart part{kNumberId};
    CqvDataServer dataServer;
    CqvWidgetServer server;
    PromptLog prompter;
    CgdWidget parent;
    CgdEditInteger edit;
};

} // namespace

TEST_F(CgdEditIntegerTest, TypedTextParsesLikeTheCConversion) {
    // Leading blanks and a sign are accepted, parsing stops at the first character that is not a
    // digit, and text without digits gives 0. Numbers beyond 32 bits saturate, so "99999999999"
    // gives 2147483647.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12abc", 12}, {"abc", 0}, {"  -7", -7}, {"+4x", 4}, {"", 0},
        {"99999999999", 2147483647.0}, {"-99999999999", -2147483648.0},
    };
    for (const Case& c : cases) {
        edit.SetName(CqvString(c.text));
        EXPECT_EQ(edit.GetValue(), c.value) << c.text;
    }
}

TEST_F(CgdEditIntegerTest, OutOfRangeIsRefusedAndTheCommittedTextComesBack) {
    Serve(40);
    EXPECT_EQ(edit.GetCommittedText(), CqvString("40"));
    EXPECT_EQ(edit.GetName(), CqvString("40"));
    edit.SetRange(0.0, 100.0);
    edit.SetName(CqvString("150"));
    EXPECT_FALSE(edit.Validate());
    EXPECT_EQ(prompter.prompts, std::vector<std::string>{"Invalid !"});
    // The refused 150 gives way to the committed 40, not to the nearest limit, 100.
    EXPECT_EQ(edit.GetName(), CqvString("40"));
    // The limits belong to the range: 100 passes and the prompt count stays at one.
    edit.SetName(CqvString("100"));
    EXPECT_TRUE(edit.Validate());
    EXPECT_EQ(prompter.prompts.size(), 1u);

    // Values shown from outside are clamped, then cut toward zero.
    edit.SetValue(250.7);
    EXPECT_EQ(edit.GetName(), CqvString("100"));
    // Clamping comes first, so -3.9 becomes the minimum, 0, and not -3.
    edit.SetValue(-3.9);
    EXPECT_EQ(edit.GetName(), CqvString("0"));
}

TEST_F(CgdEditIntegerTest, IntegerExchangeWithTheDataServer) {
    Serve(-12);
    EXPECT_EQ(edit.GetCommittedText(), CqvString("-12"));
    // Drops what was sent so far, so the count below covers the Return key alone.
    part.sent.clear();
    edit.SetName(CqvString("33x"));
    edit.OnRawKeyDown(CqvToolEvent(&edit, 0, VK_RETURN, CqvPoint(0, 0)));
    ASSERT_EQ(part.sent.size(), 1u);
    // An entry starts with the integer and a slash; the x was dropped by the parse.
    EXPECT_EQ(part.sent[0].substr(0, 3), "33/");

    // An answer without an integer leaves nothing committed or shown.
    part.answer = RecordingPart::Answer::kDouble;
    // A double is not converted for an integer edit: 2.5 does not turn up as 2.
    part.doubleValue = 2.5;
    edit.NotifyChange(31, false, false);
    EXPECT_EQ(edit.GetCommittedText(), CqvString(""));
    EXPECT_EQ(edit.GetName(), CqvString(""));
}
