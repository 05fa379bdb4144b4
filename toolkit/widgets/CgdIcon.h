// The two pictures of a list or tree row: one while the row is expanded
// (state bit 0x8000), one otherwise.
#pragma once

#include "toolkit/drawing/CqvBitmapInfo.h"

class CgdIcon {
public:
    CgdIcon() = default;
    CgdIcon(const CqvBitmapInfo& expanded, const CqvBitmapInfo& normal);
    CgdIcon(int expandedId, int normalId);
    CgdIcon(int expandedId, int normalId, const CqvColor& transparentColor);
    // Both pictures composed through one alpha mask onto look-and-feel colour 0.
    CgdIcon(int expandedId, int normalId, int maskId);
    // Two images of one strip.
    CgdIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth);
    CgdIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth,
            const CqvColor& transparentColor);
    CgdIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth, int maskId);
    CgdIcon(const CgdIcon&) = default;
    CgdIcon& operator=(const CgdIcon&) = default;
    virtual ~CgdIcon() = default;

    bool operator==(const CgdIcon& o) const { return expanded == o.expanded && normal == o.normal; }
    bool operator!=(const CgdIcon& o) const { return !(*this == o); }
    // Icons carry no order: as sort keys all are equivalent, so a sort by an
    // icon column keeps the rows' order.
    bool operator<(const CgdIcon&) const { return false; }
    bool operator>(const CgdIcon&) const { return false; }

    CqvBitmapInfo expanded;
    CqvBitmapInfo normal;
};
