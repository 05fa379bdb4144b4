#include "foundation/core/CqvSimpleMemManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace {

bool Inside(const void* p, const char* block, std::size_t size) {
    const auto* c = static_cast<const char*>(p);
    return c >= block && c < block + size;
}

struct Node {
    double value;
    Node* next;
};

} // namespace

TEST(SimpleMemManager, FillsBlocksInOrder) {
    CqvSimpleMemManager m(100);
    char* b = static_cast<char*>(m.Allocate(40));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m.Allocate(60), b + 40); // the block is now exactly full
    char* second = static_cast<char*>(m.Allocate(1));
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Inside(second, b, 100));
    EXPECT_EQ(m.Allocate(99), second + 1);
    std::memset(b, 1, 100);
    std::memset(second, 2, 100);

    CqvSimpleMemManager fresh(64);
    void* z = fresh.Allocate(0);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(fresh.Allocate(8), z); // a zero request takes no room
}

TEST(SimpleMemManager, LargeRequestGetsItsOwnBlock) {
    CqvSimpleMemManager m(100);
    char* b = static_cast<char*>(m.Allocate(10));
    char* big = static_cast<char*>(m.Allocate(1000));
    ASSERT_NE(big, nullptr);
    std::memset(big, 0xAB, 1000); // the sanitizer build checks every byte is ours
    EXPECT_EQ(big[999], static_cast<char>(0xAB));
    // The current block goes on being filled.
    EXPECT_EQ(m.Allocate(20), b + 10);
    char* exact = static_cast<char*>(m.Allocate(100)); // exactly a block: a new current block
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(m.Allocate(0), exact + 100);
    std::memset(exact, 0, 100);
}

TEST(SimpleMemManager, FreeAllStartsAfresh) {
    CqvSimpleMemManager m(4096);
    void* first = m.Allocate(16);
    m.Allocate(16);
    m.FreeAll();
    char* again = static_cast<char*>(m.Allocate(8));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(m.Allocate(8), again + 8); // a new block's start, then its next piece
    std::memset(again, 0, 4096);
    (void)first;
    m.FreeAll();
    m.FreeAll(); // nothing left to free
}

TEST(SimpleMemManager, PlacementAllocation) {
    CqvSimpleMemManager m(sizeof(Node) * 4);
    Node* head = nullptr;
    for (int i = 0; i < 10; ++i) {
        Node* n = new (m) Node{static_cast<double>(i), head};
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(n) % alignof(Node), 0u);
        head = n;
    }
    double sum = 0;
    for (Node* n = head; n; n = n->next)
        sum += n->value;
    EXPECT_EQ(sum, 45.0);
    m.FreeAll();
}

TEST(SimpleMemManager, ExhaustedHeapGivesNull) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer stops the program on an impossible request";
#endif
    CqvSimpleMemManager m(64);
    char* b = static_cast<char*>(m.Allocate(16));
    // More than any heap can give: fails cleanly and leaves the block in use.
    EXPECT_EQ(m.Allocate(SIZE_MAX / 2), nullptr);
    EXPECT_EQ(m.Allocate(16), b + 16);
}
