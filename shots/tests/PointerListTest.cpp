/*
 * Walks a CqvPointerList from both ends through its node links and compares the result with what
 * was appended, so a broken next or previous link shows up even when the count is right.
 */
#include "shots/CqvPointerList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<void*> Forward(const CqvPointerList& list) {
    std::vector<void*> out;
    for (const CqvPointerList::Node* n = list.GetFirst(); n != nullptr; n = n->next)
        out.push_back(n->pointer);
    return out;
}

std::vector<void*> Backward(const CqvPointerList& list) {
    std::vector<void*> out;
    // Goes from the tail and inserts at the front, so an intact list gives the same order as
    // Forward.
    for (const CqvPointerList::Node* n = list.GetLast(); n != nullptr; n = n->previous)
        out.insert(out.begin(), n->pointer);
    return out;
}

TEST(PointerList, AppendKeepsOrderBothWays) {
    int a = 0, b = 0, c = 0;
    CqvPointerList list;
    list.Append(&a);
    EXPECT_EQ(list.GetFirst(), list.GetLast());
    EXPECT_EQ(list.GetFirst()->flag, 1);
    // A null append is expected to add no node: the count stays at 1.
    list.Append(nullptr);
    EXPECT_EQ(list.GetCount(), 1);
    list.Append(&b);
    list.Append(&c);
    const std::vector<void*> expected = {&a, &b, &c};
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), expected);
    EXPECT_EQ(list.GetFirst()->previous, nullptr);
    EXPECT_EQ(list.GetLast()->next, nullptr);
}

TEST(PointerList, FreeAllEmptiesAndTheListFillsAgain) {
    int a = 0;
    CqvPointerList list;
    // FreeAll has to work on a list that was never filled, too.
    list.FreeAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFirst(), nullptr);
    for (int i = 0; i < 3; ++i)
        list.Append(&a);
    list.FreeAll();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    list.Append(&a);
    EXPECT_EQ(Forward(list), std::vector<void*>{&a});
}

} // namespace
