// The start-up reads the message file beside the program and checks it: the
// test program has none beside it, so the start-up warns once and every text
// of the program is the built-in one.
#include "ShellTestSupport.h"

#include "app/messages/tfMessageFile.h"
#include "app/messages/tfMessages.h"
#include "foundation/text/CqvMessageServer.h"

#include <algorithm>

using namespace shelltest;

namespace {

TEST_F(ShellTest, StartUpWithoutAMessageFileWarnsAndUsesTheBuiltInTexts) {
    const fs::path beside = fs::read_symlink("/proc/self/exe").parent_path() / "Tessaform.strings";
    if (fs::exists(beside))
        GTEST_SKIP() << "a message file lies beside the test program";
    // A text left from before the start-up does not survive it.
    CqvMessageServer::GetInstance().SetMessage(kMsgUntitled, CqvString("Sans titre"));

    app = std::make_unique<CtfApp>(CqvApplication::ParseVersion("4.0.2.15269"));
    CtfApp::Options options;
    options.installPrompter = false;
    app->SetOptions(options);
    ASSERT_TRUE(app->InitInstance());

    EXPECT_EQ(std::count(prompter.texts.begin(), prompter.texts.end(), std::string(kInvalidMessageFileText)), 1);
    EXPECT_EQ(tfFormatMessage(kMsgUntitled), CqvString("Untitled"));
    EXPECT_EQ(Doc().GetTitle(), CqvString("Untitled"));
}

} // namespace
