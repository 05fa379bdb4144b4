/*
 * Checks how a text buffer grows, cuts, copies and releases its characters, with a capacity that
 * counts the terminating zero. Each test starts from its own buffer and pins exact capacities, so
 * a change in growth policy has to be matched here.
 */
#include "zur/base/CTextBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

using AvZur::CTextBuffer;

namespace {

TEST(TextBuffer, NewBufferHoldsOnlyTheTerminatorAndGrowsTo128)
{
    CTextBuffer text;
    EXPECT_EQ(text.capacity(), 1);
    EXPECT_EQ(text.length(), 0);
    EXPECT_STREQ(text.c_str(), "");
    text.append('a');
    EXPECT_EQ(text.capacity(), 128);
    EXPECT_STREQ(text.c_str(), "a");
}

TEST(TextBuffer, ResetBufferGrowsFrom64To128To256)
{
    CTextBuffer text;
    text.reset();
    EXPECT_EQ(text.capacity(), 64);
    std::string expected;
    int capacities[201];
    for (int i = 0; i < 200; ++i) {
        text.append(static_cast<char>('a' + i % 26));
        expected += static_cast<char>('a' + i % 26);
        capacities[i] = text.capacity();
    }
    // 63 characters and the zero fill 64; the 64th character needs 65 and doubles the capacity,
    // and the 128th doubles it again.
    EXPECT_EQ(capacities[62], 64);
    EXPECT_EQ(capacities[63], 128);
    EXPECT_EQ(capacities[126], 128);
    EXPECT_EQ(capacities[127], 256);
    EXPECT_EQ(text.capacity(), 256);
    EXPECT_EQ(text.length(), 200);
    EXPECT_EQ(std::string(text.c_str()), expected);
}

TEST(TextBuffer, CopyToCutsAndTellsWhetherAllFitted)
{
    CTextBuffer text;
    text.assign("abcdef", 6, 0);
    char out[8];
    std::memset(out, 'x', sizeof out);
    // Room for 4 means three characters and the zero.
    EXPECT_FALSE(text.copyTo(out, 4));
    EXPECT_STREQ(out, "abc");
    EXPECT_TRUE(text.copyTo(out, 7));
    EXPECT_STREQ(out, "abcdef");
}

TEST(TextBuffer, ReleaseZeroCharacterAssignAndCompare)
{
    CTextBuffer text;
    text.assign("name", 4, 0);
    EXPECT_EQ(text.capacity(), 5);
    text.append(0);
    EXPECT_EQ(text.length(), 4);
    EXPECT_TRUE(text == "name");
    EXPECT_FALSE(text == "nam");
    EXPECT_FALSE(text == "names");

    // Assigning a buffer its own characters keeps the text.
    text.assign(text.c_str() + 1, 3, 32);
    EXPECT_STREQ(text.c_str(), "ame");
    EXPECT_EQ(text.capacity(), 32);

    CTextBuffer copy(text);
    EXPECT_STREQ(copy.c_str(), "ame");
    // A copy is sized for its text, 3 + 1, not for the source's 32.
    EXPECT_EQ(copy.capacity(), 4);

    text.release();
    ASSERT_NE(text.c_str(), nullptr);
    EXPECT_STREQ(text.c_str(), "");
    text.append('z');
    EXPECT_STREQ(text.c_str(), "z");
    // The copy owns its characters, so releasing text does not touch it.
    EXPECT_STREQ(copy.c_str(), "ame");
}

} // namespace
