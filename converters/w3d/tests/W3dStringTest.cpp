/*
 * Checks the string class, the table from Mac Roman to Windows-1252, and the linked list with its
 * node pool. Strings hold one byte per character in Windows-1252, and a string without a buffer is
 * kept apart from an empty one. Stored lengths count the terminator, and a refused assignment
 * leaves the old text in place. The list test relies on no other list being alive when it starts.
 */
#include "converters/w3d/base/IFXCharsets.h"
#include "converters/w3d/base/IFXList.h"
#include "converters/w3d/base/IFXString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(W3dKitString, EmptyUnsetAndLengths) {
    IFXString empty;
    EXPECT_FALSE(empty.HasBuffer());
    // The 99 shows that the length is set to 0 even though the call fails.
    std::uint32_t length = 99;
    EXPECT_EQ(empty.GetLengthU(&length), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(empty.IsEmpty());

    // From here the string has a buffer with just the terminator, so its stored length is 1 and
    // asking for the length succeeds.
    ASSERT_EQ(empty.MakeEmpty(), IFX_OK);
    EXPECT_EQ(empty.GetStoredLength(), 1);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetLengthU(&length), IFX_OK);
    EXPECT_EQ(length, 0u);

    IFXString fromNull(nullptr);
    EXPECT_FALSE(fromNull.HasBuffer());
    EXPECT_EQ(fromNull.Assign(static_cast<const char*>(nullptr)), IFX_E_INVALID_POINTER);

    // The 16-bit length counts the terminator: 65533 characters are the most.
    const std::string most(65533, 'x');
    IFXString big;
    EXPECT_EQ(big.Assign(most.c_str()), IFX_OK);
    EXPECT_EQ(big.GetStoredLength(), 65534);
    // 65534 characters would need a stored length of 65535, which is refused although 16 bits
    // could hold it. Appending one character to the full string hits the same limit.
    EXPECT_EQ(big.Assign(std::string(65534, 'x').c_str()), IFX_E_INVALID_VALUE);
    EXPECT_EQ(big.GetStoredLength(), 65534); // unchanged
    EXPECT_EQ(big.Concatenate("y"), IFX_E_INVALID_VALUE);
}

TEST(W3dKitString, Operations) {
    IFXString s("Hello");
    EXPECT_EQ(s.Concatenate(" w\xD6rld"), IFX_OK);
    EXPECT_STREQ(s.Raw(), "Hello w\xD6rld");
    EXPECT_EQ(s.GetStoredLength(), 12);

    IFXString unset;
    EXPECT_EQ(unset.Concatenate(&s), IFX_OK); // appending to a string without buffer copies
    // Unlike strcmp, Compare returns 1 for equal and 0 for different. Error codes come back
    // through the same value, so the result cannot be used as a plain truth value.
    EXPECT_EQ(unset.Compare(&s), 1);
    EXPECT_EQ(IFXString().Compare(&s), IFX_E_NOT_INITIALIZED);
    EXPECT_EQ(s.Compare(nullptr), IFX_E_INVALID_POINTER);
    const IFXString hello("Hello");
    EXPECT_EQ(s.Compare(&hello), 0);

    // In this text the letter is at 2, 3 and 9, and the terminator at 11. A start of 12, the
    // stored length, still counts as a search without a match; 13 is refused.
    std::uint32_t at = 0;
    const IFXString l("l");
    EXPECT_EQ(s.FindSubstring(&l, 0, &at), IFX_OK);
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(s.FindSubstring(&l, 4, &at), IFX_OK);
    EXPECT_EQ(at, 9u);
    EXPECT_EQ(s.FindSubstring(&l, 10, &at), IFX_E_NOT_FOUND);
    EXPECT_EQ(s.FindSubstring(&l, 12, &at), IFX_E_NOT_FOUND); // the terminator's position is allowed
    EXPECT_EQ(s.FindSubstring(&l, 13, &at), IFX_E_INVALID_VALUE);

    // CopyOut writes exactly three characters and adds no terminator, so the fourth is still '#'
    // and the length has to be given when the result is compared.
    char out[6] = {'#', '#', '#', '#', '#', '#'};
    EXPECT_EQ(s.CopyOut(out, 3), IFX_OK);
    EXPECT_EQ(std::string(out, 4), "Hel#");

    IFXString part;
    // A count that runs past the end is cut to what is there, here five characters.
    EXPECT_EQ(s.Substring(&part, 6, 100), IFX_OK);
    EXPECT_STREQ(part.Raw(), "w\xD6rld");

    EXPECT_EQ(s.ForceLowercase(), IFX_OK);
    EXPECT_STREQ(s.Raw(), "hello w\xF6rld");
    // The distance between the cases varies: 0x8A moves by 0x10, 0xC0 by 0x20 and 0x9F by 0x60, so
    // one fixed offset would not do.
    IFXString cp1252("\x8A\x8C\x8E\x9F\xC0\xD7\xDE\xDF");
    cp1252.ForceLowercase();
    EXPECT_STREQ(cp1252.Raw(), "\x9A\x9C\x9E\xFF\xE0\xD7\xFE\xDF"); // the times sign and sharp s stay

    // Base 10 shows a sign, while -1 in base 16 comes out as its 32-bit pattern. The smallest
    // value is written as a subtraction because 2147483648 does not fit in 32 signed bits.
    const struct {
        std::int32_t value;
        std::uint32_t base;
        const char* text;
    } numbers[] = {{0, 10, "0"},         {-42, 10, "-42"}, {255, 16, "ff"},
                   {-1, 16, "ffffffff"}, {5, 2, "101"},    {-2147483647 - 1, 10, "-2147483648"}};
    for (const auto& n : numbers) {
        IFXString t;
        ASSERT_EQ(t.AssignInteger(n.value, n.base), IFX_OK);
        EXPECT_STREQ(t.Raw(), n.text);
    }
    EXPECT_EQ(IFXString().AssignInteger(1, 1), IFX_E_INVALID_VALUE);
}

TEST(W3dKitString, WideFormsThroughWindows1252) {
    IFXString s;
    // The euro sign must become 0x80, not 0xAC, the low byte of its code point; that tells a real
    // conversion from a cut.
    ASSERT_EQ(s.AssignWide(u"\u20AC caf\u00E9 \u0160"), IFX_OK);
    EXPECT_STREQ(s.Raw(), "\x80 caf\xE9 \x8A");
    std::u16string back;
    ASSERT_EQ(s.GetWide(&back), IFX_OK);
    EXPECT_EQ(back, u"\u20AC caf\u00E9 \u0160");
    EXPECT_EQ(s.AssignWide(u"\u4E2D"), IFX_E_CONVERSION);
    EXPECT_STREQ(s.Raw(), "\x80 caf\xE9 \x8A");
}

TEST(W3dCharsets, MacRomanTableIsOneToOne) {
    std::set<int> seen;
    for (int b = 0; b < 256; ++b) {
        const int mapped = IFXMacRomanToWindows1252(static_cast<std::uint8_t>(b));
        if (b < 0x80)
            EXPECT_EQ(mapped, b);
        else
            seen.insert(mapped);
    }
    // 128 different results with none below 0x80 fill the whole upper half of the byte range, so
    // no two Mac characters fall together.
    EXPECT_EQ(seen.size(), 128u);
    EXPECT_EQ(*seen.begin(), 0x80);
    // Characters both sets hold, from the published tables of the two sets:
    // Mac 0x80 A diaeresis, 0x8A a diaeresis, 0xA5 bullet, 0xD2 left double
    // quote, 0xDB euro; 0xFF (caron, not in Windows-1252) goes to 0xB9.
    const std::pair<int, int> known[] = {{0x80, 0xC4}, {0x8A, 0xE4}, {0xA5, 0x95},
                                         {0xD2, 0x93}, {0xDB, 0x80}, {0xFF, 0xB9}};
    for (const auto& [mac, win] : known)
        EXPECT_EQ(IFXMacRomanToWindows1252(static_cast<std::uint8_t>(mac)), win) << std::hex << mac;
}

struct Counted {
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    // Counts through a pointer, so the counter has to outlive each object; the test declares it
    // outside the inner scope.
    ~Counted() { ++*m_deaths; }
    int* m_deaths;
};

TEST(W3dKitList, OwningListsDeleteAndThePoolLivesWithTheLists) {
    EXPECT_FALSE(IFXListNodePool::Exists());
    int deaths = 0;
    {
        IFXList<Counted> owning(true);
        IFXList<Counted> borrowing(false);
        EXPECT_TRUE(IFXListNodePool::Exists());
        // The pool is there, and counts both lists, before either has an element.
        EXPECT_EQ(IFXListNodePool::GetListCount(), 2);
        Counted kept(&deaths);
        // Prepend and InsertAfter put the other two elements around this one, so removing it must
        // link head and tail directly. The node is gone after RemoveNode and must not be used
        // again.
        IFXListNode* middle = owning.Append(new Counted(&deaths));
        owning.Prepend(new Counted(&deaths));
        owning.InsertAfter(middle, new Counted(&deaths));
        borrowing.Append(&kept);
        EXPECT_EQ(owning.GetCount(), 3u);
        owning.RemoveNode(middle);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(owning.GetCount(), 2u);
        EXPECT_EQ(IFXList<Counted>::Element(owning.Head()->next), IFXList<Counted>::Element(owning.Tail()));
        borrowing.Clear(); // not owned: nothing deleted
        EXPECT_EQ(deaths, 1);
    }
    // Two more owned elements at destruction, and kept itself going out of scope.
    EXPECT_EQ(deaths, 4);
    EXPECT_FALSE(IFXListNodePool::Exists());
}

} // namespace
