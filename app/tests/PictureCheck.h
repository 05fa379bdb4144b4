// Checks the pictures a widget tree shows: every strip cell a button names
// exists in the program's resources, inside its strip, with a mask of the
// strip's size, and is a picture rather than one plain colour.
#pragma once

#include "platform/win/CpfResourceTable.h"
#include "toolkit/widgets/CgdBitmapButton.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace picturecheck {

// Walks a widget tree, gathers the bitmap records its buttons can show, and checks each distinct
// strip cell against the resource table. ExpectPictures drives this: Collect fills a flat list,
// null entries included, and a set of keys filters the list before ExpectPicture runs. A failed
// ASSERT in ExpectPicture ends that one call only, so the remaining cells are still checked.
inline void Collect(const CgdWidget& widget, std::vector<const CqvBitmapInfo*>& out) {
    if (const auto* button = dynamic_cast<const CgdButton*>(&widget)) {
        out.push_back(button->GetImage());
        for (const std::uint32_t state :
             {CgdWidget::kEnabledInHierarchy, std::uint32_t(0), CgdWidget::kEnabledInHierarchy | CgdButton::kChecked})
            out.push_back(button->GetStateImage(state));
        if (const auto* bitmaps = dynamic_cast<const CgdBitmapButton*>(&widget)) {
            const CqvBitmapInfo *normal = nullptr, *disabled = nullptr, *hot = nullptr, *pressed = nullptr;
            bitmaps->GetBitmaps(&normal, &disabled, &hot, &pressed);
            out.insert(out.end(), {normal, disabled, hot, pressed});
        }
    }
    if (const auto* children = widget.GetChildren())
        for (const auto& [id, child] : *children)
            Collect(*child, out);
}

inline void ExpectPicture(const CqvBitmapInfo& info) {
    SCOPED_TRACE(::testing::Message() << "bitmap " << info.resourceId << " cell " << info.index);
    const CpfResourceBitmap* strip = CpfResourceTable::FindBitmap(info.resourceId);
    ASSERT_NE(strip, nullptr);
    const int cell = info.imageWidth;
    EXPECT_EQ(strip->height, cell);
    // Cells lie side by side, so index 2 with width 16 needs a strip at least 48 wide. This one
    // asserts because the loops below would otherwise read beyond the row.
    ASSERT_LE((info.index + 1) * cell, strip->width);
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < strip->height; ++y)
        for (int x = info.index * cell; x < (info.index + 1) * cell; ++x) {
            // Three bytes per pixel without row padding: x 5, y 2 in a strip 32 wide starts at
            // byte (2 * 32 + 5) * 3 = 207.
            const std::uint8_t* p = &strip->bgr[(static_cast<std::size_t>(y) * strip->width + x) * 3];
            colours.emplace(p[0], p[1], p[2]);
        }
    EXPECT_GE(colours.size(), 2u) << "a plain cell";
    if (info.maskResourceId >= 0) {
        const CpfResourceBitmap* mask = CpfResourceTable::FindBitmap(info.maskResourceId);
        ASSERT_NE(mask, nullptr) << "mask " << info.maskResourceId;
        EXPECT_EQ(mask->width, strip->width);
        EXPECT_EQ(mask->height, strip->height);
    }
}

// Checks each strip cell the tree names once; answers how many there were.
inline int ExpectPictures(const CgdWidget& root) {
    std::vector<const CqvBitmapInfo*> infos;
    Collect(root, infos);
    // The mask is part of the key, so a cell used with two masks is checked and counted twice.
    // Unusable records are dropped before they reach the set and do not count.
    std::set<std::tuple<int, int, int, int>> seen;
    for (const CqvBitmapInfo* info : infos)
        if (info != nullptr && info->resourceId >= 0 && info->index >= 0 && info->imageWidth > 0 &&
            seen.emplace(info->resourceId, info->imageWidth, info->index, info->maskResourceId).second)
            ExpectPicture(*info);
    return static_cast<int>(seen.size());
}

} // namespace picturecheck
