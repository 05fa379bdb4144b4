// Our headers read after Qt's: Qt defines its keywords ("slots", "signals",
// "emit") as macros, and a parameter or member with such a name silently
// loses it in every unit that includes Qt first.
#include <QObject>

#include "mesh/CqvUVSlots.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(QtHeadersFirstTest, TextureRecordsIterateAfterQtHeaders) {
    auto* first = reinterpret_cast<CqvUV*>(std::uintptr_t(0x1000));
    auto* second = reinterpret_cast<CqvUV*>(std::uintptr_t(0x2000));
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "table" : "single record");
        CqvUVSlots records;
        records.Set(0, first);
        if (table)
            records.Set(3, second);
        std::vector<std::pair<int, CqvUV*>> seen;
        for (const auto& [channel, uv] : records)
            seen.emplace_back(channel, uv);
        std::vector<std::pair<int, CqvUV*>> expected{{0, first}};
        if (table)
            expected.emplace_back(3, second);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(records.find(3) != records.end(), table);
    }
}

} // namespace
