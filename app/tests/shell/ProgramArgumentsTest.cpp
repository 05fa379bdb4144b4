// The program's command line: the options, the one project, and a project
// named relative to the folder the program was started in.
#include "app/shell/CtfApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// One command line and the outcome ParseArguments must give for it. The last three fields count
// only when accepted is true, because the test returns before it reads them for a refused line.
struct ArgumentsCase {
    const char* name;
    std::vector<std::string> args;
    bool accepted;
    bool noSplash;
    std::string script;
    std::string project; // relative ones are expected under the current folder
};

class ProgramArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArguments, ParseAsTheProgramExpects) {
    const ArgumentsCase& c = GetParam();
    CtfApp::Options options;
    std::string error;
    // The error text is streamed so that an unexpected refusal says why.
    ASSERT_EQ(CtfApp::ParseArguments(c.args, options, error), c.accepted) << error;
    if (!c.accepted) {
        EXPECT_FALSE(error.empty());
        return;
    }
    EXPECT_EQ(options.noSplash, c.noSplash);
    EXPECT_EQ(options.script, c.script);
    std::string expected = c.project;
    // A relative project must come back anchored to the current folder with its dots resolved:
    // started in /w, "./samples/../house.qvi" is expected as /w/house.qvi. An empty one stays
    // empty, since joining it would give the folder itself.
    if (!expected.empty() && expected.front() != '/')
        expected = (std::filesystem::current_path() / expected).lexically_normal().string();
    EXPECT_EQ(options.project, expected);
}

// The lambda names each test after its case, so names must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramArguments,
    ::testing::Values(
        ArgumentsCase{"Nothing", {}, true, false, "", ""},
        ArgumentsCase{"AbsoluteProject", {"/data/house.qvi"}, true, false, "", "/data/house.qvi"},
        ArgumentsCase{"RelativeProject", {"samples/house.qvi"}, true, false, "", "samples/house.qvi"},
        ArgumentsCase{"DotsResolved", {"./samples/../house.qvi"}, true, false, "", "house.qvi"},
        ArgumentsCase{"OptionsAround", {"--no-splash", "a.qvi", "--script", "run.txt"}, true, true, "run.txt",
                      "a.qvi"},
        ArgumentsCase{"ScriptWithoutFile", {"--script"}, false, false, "", ""},
        ArgumentsCase{"UnknownOption", {"-x"}, false, false, "", ""},
        ArgumentsCase{"TwoProjects", {"a.qvi", "b.qvi"}, false, false, "", ""}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return std::string(info.param.name); });

} // namespace
