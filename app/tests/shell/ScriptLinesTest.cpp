// A script line's words are parted by blanks and tabs, as its verb is: the
// path of "shot" and the text of "field" are what follows the first word,
// never a word glued to it by another kind of space.
#include "app/shell/CtfScriptRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ScriptLines, WordsArePartedByBlanksAndTabsOnly) {
    const struct {
        std::string text;
        bool good;
        std::vector<std::string> args;
    } cases[] = {
        {"shot 4 /tmp/a b.png", true, {"4", "/tmp/a", "b.png"}},
        {"field 12\tOBJ  file", true, {"12", "OBJ", "file"}},
        {"shot 4 \v/tmp/a.png", true, {"4", "\v/tmp/a.png"}},
        {"shot 4\v/tmp/a.png", false, {}},
        {"field 12\vOBJ", false, {}},
        {"field 12\fOBJ", false, {}},
        {"click 1\v10 20", false, {}},
        {"command\v810", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CtfScriptRunner::Line> lines;
        std::string error;
        ASSERT_EQ(CtfScriptRunner::ParseText(c.text + "\n", lines, error), c.good) << error;
        if (c.good) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].args, c.args);
        } else {
            EXPECT_EQ(error.rfind("line 1 ", 0), 0u) << error;
        }
    }
}

} // namespace
