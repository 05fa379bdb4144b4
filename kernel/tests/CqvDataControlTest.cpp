/*
 * Checks the request and answer record through its public calls: Init states a request, each
 * setter stores a value together with a flag bit, and Reset or a move brings the record back to
 * its starting state. ExpectResetState is the one definition of that starting state, applied to
 * fresh, reset and moved-from records alike. Ownership of item values is checked by counting live
 * CountedData objects, so a test that uses the count sets it to 0 before creating one.
 */
#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvItemData.h"
#include "kernel/data/CqvStringData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using DC = CqvDataControl;

// An item value that counts its live instances.
struct CountedData : CqvData {
    // Shared by the whole test program and never cleared by itself, so a leftover from one test
    // would shift the numbers of the next unless that test sets it to 0 first.
    static int live;
    // This is the only constructor that adds to the count. The balance with the destructor holds
    // because the tests create instances with new and hand them over by pointer.
    CountedData() { ++live; }
    // The base destructor is virtual, so a delete through a CqvData pointer still reaches this
    // decrement.
    ~CountedData() override { --live; }
};
int CountedData::live = 0;

// The request numbers start at -1, and enabled and visible start out true, while the other values
// are zero, false or empty. The checks are EXPECT, not ASSERT, so one run reports each field that
// differs.
void ExpectResetState(const DC& r) {
    EXPECT_EQ(r.GetId(), -1);
    EXPECT_EQ(r.GetIndex(), -1);
    EXPECT_EQ(r.GetParam(), -1);
    EXPECT_EQ(r.GetContext(), -1);
    EXPECT_EQ(r.GetAnswerFlags(), 0u);
    EXPECT_EQ(r.GetAspectMask(), 0u);
    EXPECT_TRUE(r.IsUnserved());
    EXPECT_TRUE(r.IsEnabled());
    EXPECT_TRUE(r.IsVisible());
    EXPECT_FALSE(r.IsReadOnly());
    EXPECT_FALSE(r.GetAuxFlag1());
    EXPECT_FALSE(r.GetAuxFlag2());
    EXPECT_FALSE(r.GetBool());
    EXPECT_TRUE(r.GetString().IsEmpty());
    EXPECT_EQ(r.GetDouble(), 0.0);
    EXPECT_EQ(r.GetInt(), 0);
    EXPECT_EQ(r.GetPointer(), nullptr);
    EXPECT_EQ(r.GetColor()[0], 0);
    EXPECT_EQ(r.GetColor()[1], 0);
    EXPECT_EQ(r.GetColor()[2], 0);
    EXPECT_EQ(r.GetIntMin(), 0);
    EXPECT_EQ(r.GetIntMax(), 0);
    EXPECT_EQ(r.GetDoubleMin(), 0.0);
    EXPECT_EQ(r.GetDoubleMax(), 0.0);
    EXPECT_TRUE(r.HasNoItems());
    EXPECT_TRUE(r.GetIndexList().empty());
    EXPECT_FALSE(r.HasIndex());
}

} // namespace

TEST(DataControl, FreshAndResetRecordsAreAlike) {
    DC fresh;
    ExpectResetState(fresh);

    // The second record is given values unlike the starting ones before Reset, because a field
    // that Reset missed would go unnoticed if it still held its starting value.
    DC used;
    used.Init(7, 2, 3, 4);
    used.SetAspectMask(31);
    used.SetEnabled(false);
    used.SetVisible(false);
    used.SetReadOnly(true);
    used.SetAuxFlag1(true);
    used.SetAuxFlag2(true);
    used.SetString("x");
    used.SetDouble(2.5);
    used.SetColor(1, 2, 3);
    used.SetBool(true);
    // The record's own address is simply a non-null pointer at hand.
    used.SetPointer(&used);
    used.SetIntRange(-3, 9);
    used.SetDoubleRange(-1.5, 1.5);
    CountedData::live = 0;
    used.SetItem(4, new CountedData);
    used.AddListIndex(5);
    used.Reset();
    ExpectResetState(used);
    EXPECT_EQ(CountedData::live, 0); // Reset deleted the item value
}

// Id and parameter count as given in each row, even a parameter of -1. An index counts only from 0
// up, and -5 is stored as -1. A context counts unless it is -1, so -2 is flagged and kept as it
// is.
TEST(DataControl, InitCases) {
    struct Case {
        std::int32_t id, index, param, context;
        std::uint32_t flags;
        // What the getters must return after Init; this differs from the argument only in the row
        // with index -5.
        std::int32_t storedIndex, storedContext;
    };
    const Case cases[] = {
        {10, -1, -1, -1, DC::kIdGiven | DC::kParamGiven, -1, -1},
        {10, 0, -1, -1, DC::kIdGiven | DC::kParamGiven | DC::kIndexGiven, 0, -1},
        {10, 4, 2, -1, DC::kIdGiven | DC::kParamGiven | DC::kIndexGiven, 4, -1},
        {10, -5, 2, -1, DC::kIdGiven | DC::kParamGiven, -1, -1},
        {10, -1, 2, 0, DC::kIdGiven | DC::kParamGiven | DC::kContextGiven, -1, 0},
        {10, -1, 2, -2, DC::kIdGiven | DC::kParamGiven | DC::kContextGiven, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.context);
        DC r;
        r.SetInt(99); // Init starts from Reset
        r.Init(c.id, c.index, c.param, c.context);
        EXPECT_EQ(r.GetAnswerFlags(), c.flags);
        EXPECT_EQ(r.GetId(), c.id);
        EXPECT_EQ(r.GetParam(), c.param);
        EXPECT_EQ(r.GetIndex(), c.storedIndex);
        EXPECT_EQ(r.GetContext(), c.storedContext);
        EXPECT_EQ(r.HasIndex(), c.storedIndex >= 0);
        EXPECT_EQ(r.GetInt(), 0);
        EXPECT_TRUE(r.IsUnserved()); // giving the request answers nothing
    }
}

// Each row runs on a new record and compares the whole flag word, so a setter that sets one bit
// too many fails as well. Several rows pass the value a reset record already holds, such as 0 or
// false, because a bit means that an answer was given, not that the value changed.
TEST(DataControl, EachSetterSetsItsBitAndServes) {
    struct Case {
        const char* name;
        std::function<void(DC&)> set;
        std::uint32_t bits;
        // Whether the setter also ends the unserved state. Enabled, visible and clearing the items
        // do not.
        bool serves;
    };
    int object = 0;
    const std::vector<Case> cases = {
        {"enabled", [](DC& r) { r.SetEnabled(true); }, DC::kEnabledAnswered, false},
        {"visible", [](DC& r) { r.SetVisible(true); }, DC::kVisibleAnswered, false},
        {"read-only", [](DC& r) { r.SetReadOnly(true); }, DC::kReadOnlyAnswered, true},
        {"aux1", [](DC& r) { r.SetAuxFlag1(true); }, DC::kAuxFlag1Answered, true},
        {"aux2", [](DC& r) { r.SetAuxFlag2(false); }, DC::kAuxFlag2Answered, true},
        {"string", [](DC& r) { r.SetString(CqvString()); }, DC::kStringAnswered, true},
        {"int", [](DC& r) { r.SetInt(0); }, DC::kIntAnswered, true},
        {"double", [](DC& r) { r.SetDouble(0.0); }, DC::kDoubleAnswered, true},
        {"colour", [](DC& r) { r.SetColor(0, 0, 0); }, DC::kColorAnswered, true},
        {"bool", [](DC& r) { r.SetBool(false); }, DC::kBoolAnswered, true},
        {"choice", [](DC& r) { r.SetChoice(1); }, DC::kChoiceAnswered | DC::kPointerAnswered, true},
        {"check", [](DC& r) { r.SetCheckState(1); }, DC::kCheckStateAnswered, true},
        {"pointer", [&](DC& r) { r.SetPointer(&object); }, DC::kPointerAnswered, true},
        {"double min", [](DC& r) { r.SetDoubleMin(1); }, DC::kDoubleMinAnswered, true},
        {"double max", [](DC& r) { r.SetDoubleMax(1); }, DC::kDoubleMaxAnswered, true},
        {"double range", [](DC& r) { r.SetDoubleRange(1, 2); }, DC::kDoubleRangeAnswered, true},
        {"int min", [](DC& r) { r.SetIntMin(1); }, DC::kIntMinAnswered, true},
        {"int max", [](DC& r) { r.SetIntMax(1); }, DC::kIntMaxAnswered, true},
        {"int range", [](DC& r) { r.SetIntRange(1, 2); }, DC::kIntRangeAnswered, true},
        {"clear items", [](DC& r) { r.ClearItems(); }, DC::kItemsAnswered, false},
        {"item", [](DC& r) { r.SetItemText(0, "a"); }, DC::kItemsAnswered, true},
        {"item number", [](DC& r) { r.SetItemNumber(0, 5); }, DC::kItemsAnswered, true},
        {"list index", [](DC& r) { r.AddListIndex(3); }, DC::kIndexListAnswered, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DC r;
        c.set(r);
        EXPECT_EQ(r.GetAnswerFlags(), c.bits);
        EXPECT_EQ(r.IsUnserved(), !c.serves);
    }
}

// The enabled state does not count as an answer to the value itself. Code that answers nothing
// else must call SetUnserved(false) if the request is to count as served.
TEST(DataControl, OnlyEnablingAnActionLeavesAValueUnserved) {
    DC r;
    r.Init(1000003);
    r.SetEnabled(true);
    EXPECT_TRUE(r.IsUnserved());
    EXPECT_TRUE(r.HasEnabled());
    r.SetUnserved(false);
    EXPECT_FALSE(r.IsUnserved());
}

// The integer, check state, choice and pointer forms share one slot, so a bit tells that a setter
// was called, not that its value is still there. Here 5 is overwritten by the check state 2, which
// GetInt then returns, and the choice 7 shows up through GetCheckState and GetPointer.
TEST(DataControl, SharedSlotLastCallWinsAndBitsStay) {
    DC r;
    r.SetInt(5);
    r.SetCheckState(2);
    EXPECT_EQ(r.GetInt(), 2);
    r.SetChoice(7);
    EXPECT_EQ(r.GetCheckState(), 7);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(r.GetPointer()), 7); // the choice, through the pointer
    EXPECT_EQ(r.GetAnswerFlags(),
              DC::kIntAnswered | DC::kCheckStateAnswered | DC::kChoiceAnswered | DC::kPointerAnswered);

    // A whole 64-bit pointer survives; the integer forms answer its low bits.
    int object = 0;
    r.SetPointer(&object);
    EXPECT_EQ(r.GetPointer(), &object);
    EXPECT_EQ(r.GetInt(), static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(&object)));

    // A negative choice written over a full address must read back whole, with no bits of the
    // address left in it.
    r.SetChoice(-3);
    EXPECT_EQ(r.GetChoice(), -3);
    EXPECT_TRUE(r.HasChoice() && r.HasPointer() && r.HasInt() && r.HasCheckState());
}

TEST(DataControl, RangesAndBounds) {
    DC r;
    EXPECT_FALSE(r.HasMin() || r.HasMax() || r.HasRange());
    // HasMin and HasMax look at integer and real bounds alike, but a minimum of one kind and a
    // maximum of the other do not add up to a range.
    r.SetIntMin(-4);
    EXPECT_TRUE(r.HasMin());
    EXPECT_FALSE(r.HasMax());
    r.SetDoubleMax(3.5);
    EXPECT_TRUE(r.HasMax());
    EXPECT_FALSE(r.HasRange());
    r.SetDoubleRange(-1.0, 1.0);
    EXPECT_TRUE(r.HasRange());
    double lo = 0, hi = 0;
    EXPECT_TRUE(r.GetDoubleRange(lo, hi));
    EXPECT_EQ(lo, -1.0);
    EXPECT_EQ(hi, 1.0);
    std::int32_t ilo = 0, ihi = 0;
    // The result is true after the real range was given, and the numbers come from the integer
    // fields: -4 from SetIntMin and the untouched maximum 0.
    EXPECT_TRUE(r.GetIntRange(ilo, ihi));
    EXPECT_EQ(ilo, -4);
    EXPECT_EQ(ihi, 0);

    DC i;
    i.SetIntRange(2, 8);
    EXPECT_TRUE(i.HasRange());
    EXPECT_FALSE(i.HasMin()); // a range is not a bound
    EXPECT_EQ(i.GetIntMin(), 2);
    EXPECT_EQ(i.GetIntMax(), 8);

    DC ask;
    // Bits 0x20 and 0x40 each ask for a range, and the five lowest bits (31) do not. The last row
    // shows that other bits beside them make no difference.
    for (const auto& [mask, range] : std::vector<std::pair<std::uint32_t, bool>>{
             {0, false}, {31, false}, {0x20, true}, {0x40, true}, {0x60 | 1, true}}) {
        ask.SetAspectMask(mask);
        EXPECT_EQ(ask.AsksForRange(), range) << mask;
    }
    ask.SetAspectMask(0x40);
    EXPECT_FALSE(ask.AsksForRange1());
    EXPECT_TRUE(ask.AsksForRange2());
}

TEST(DataControl, ColourKeepsTheOrderGiven) {
    DC r;
    // Three different values make a swapped channel visible, and 200 would come back negative from
    // a signed byte.
    r.SetColor(200, 10, 30);
    EXPECT_EQ(r.GetColor()[0], 200);
    EXPECT_EQ(r.GetColor()[1], 10);
    EXPECT_EQ(r.GetColor()[2], 30);
}

TEST(DataControl, ItemsWalkInAscendingIndexOrder) {
    // The items go in as 5, -2, 1, 3, so the expected order cannot come from the order of
    // insertion. Negative indexes are ordinary keys.
    DC r;
    r.SetItemText(5, CqvString("five"));
    r.SetItemNumber(-2, -2);
    r.SetItemText(1, std::string("one"));
    r.SetItem(3, new CqvItemData(CqvString("three"), 30000, 4));
    r.SetItemText(1, "uno"); // replaces, keeps one item
    std::vector<std::int32_t> order;
    for (auto it = r.ItemsBegin(); it != r.ItemsEnd(); ++it)
        order.push_back(it->first);
    EXPECT_EQ(order, (std::vector<std::int32_t>{-2, 1, 3, 5}));
    EXPECT_EQ(r.GetItemCount(), 4);
    EXPECT_EQ(r.GetItemString(1), "uno");
    EXPECT_EQ(r.GetItemString(-2), "-2");
    EXPECT_EQ(r.GetItemString(3), "three"); // an item is text too
    // GetItem answers the base type, so the link and image need the cast. The ASSERT stops the
    // test before a null pointer is used.
    auto* item = dynamic_cast<CqvItemData*>(r.GetItem(3));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetLink(), 30000);
    EXPECT_EQ(item->GetImage(), 4);
    // An index without an item gives null and an empty text, not an error.
    EXPECT_EQ(r.GetItem(2), nullptr);
    EXPECT_TRUE(r.GetItemString(2).IsEmpty());
}

TEST(DataControl, ItemsAreOwnedAndDeletedOnce) {
    CountedData::live = 0;
    {
        // The inner block ends the record's life before the last check of the count.
        DC r;
        r.SetItem(0, new CountedData);
        r.SetItem(1, new CountedData);
        EXPECT_TRUE(r.GetItemString(0).IsEmpty()); // not text: no text to give
        // The third object takes the place of the first, so three were made and two are alive.
        r.SetItem(0, new CountedData);             // the old value goes
        EXPECT_EQ(CountedData::live, 2);
        r.SetItem(1, nullptr); // removes, still an answered list
        EXPECT_EQ(CountedData::live, 1);
        EXPECT_EQ(r.GetItemCount(), 1);
        r.ClearItems();
        EXPECT_EQ(CountedData::live, 0);
        EXPECT_TRUE(r.HasNoItems());
        // Clearing leaves the bit set, so an empty item list is still an answer.
        EXPECT_NE(r.GetAnswerFlags() & DC::kItemsAnswered, 0u);
        r.SetItem(7, new CountedData);
    }
    EXPECT_EQ(CountedData::live, 0); // the destructor deleted the last one
}

TEST(DataControl, ItemValueKinds) {
    EXPECT_EQ(CqvStringData().GetText(), "");
    // The cast selects the const char* constructor, for which null means empty text.
    EXPECT_EQ(CqvStringData(static_cast<const char*>(nullptr)).GetText(), "");
    // A std::string is taken as UTF-8: the two bytes C3 A9 become the one character U+00E9.
    EXPECT_EQ(CqvStringData(std::string("\xc3\xa9t\xc3\xa9")).GetText(), CqvString(u"\u00e9t\u00e9"));
    EXPECT_EQ(CqvStringData(-17).GetText(), "-17");
    const CqvItemData plain;
    EXPECT_EQ(plain.GetLink(), -1);
    EXPECT_EQ(plain.GetImage(), -1);
    // The second argument is the link, so the image stays at -1 until SetImage.
    CqvItemData numbered(42, 7);
    EXPECT_EQ(numbered.GetText(), "42");
    EXPECT_EQ(numbered.GetLink(), 7);
    EXPECT_EQ(numbered.GetImage(), -1);
    numbered.SetImage(3);
    numbered.SetLink(-5);
    EXPECT_EQ(numbered.GetImage(), 3);
    EXPECT_EQ(numbered.GetLink(), -5);
}

// Unlike items, the list keeps duplicates and the order of the calls, and clearing it takes its
// answer bit back.
TEST(DataControl, IndexList) {
    DC r;
    r.AddListIndex(4);
    r.AddListIndex(2);
    r.AddListIndex(4);
    EXPECT_TRUE(r.HasIndexList());
    EXPECT_EQ(r.GetIndexList(), (std::vector<std::int32_t>{4, 2, 4}));
    r.ClearIndexList();
    EXPECT_FALSE(r.HasIndexList()); // an emptied list is not an answer
    EXPECT_TRUE(r.GetIndexList().empty());
    EXPECT_FALSE(r.IsUnserved()); // the earlier answer served the record
}

TEST(DataControl, MovingTakesTheItemsAlong) {
    CountedData::live = 0;
    DC source;
    source.Init(12, 3, 4, 5);
    source.SetItem(1, new CountedData);
    source.SetString("text");
    source.AddListIndex(9);
    {
        DC moved(std::move(source));
        EXPECT_EQ(moved.GetId(), 12);
        EXPECT_EQ(moved.GetContext(), 5);
        EXPECT_EQ(moved.GetItemCount(), 1);
        EXPECT_EQ(moved.GetString(), "text");
        EXPECT_EQ(moved.GetIndexList(), std::vector<std::int32_t>{9});
        // Reading the source after the move is intended: the class promises a full reset, which is
        // more than the unspecified state that library types leave behind.
        ExpectResetState(source);
        DC assigned;
        assigned.SetItem(2, new CountedData);
        // Two counted objects are alive here, item 2 of the target and item 1 coming in. The
        // assignment must delete the first and take over the second, which leaves one.
        assigned = std::move(moved);
        EXPECT_EQ(CountedData::live, 1); // the value assigned over is gone
        EXPECT_NE(assigned.GetItem(1), nullptr);
    }
    EXPECT_EQ(CountedData::live, 0);
}
