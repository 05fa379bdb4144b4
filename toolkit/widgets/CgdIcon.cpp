#include "toolkit/widgets/CgdIcon.h"

CgdIcon::CgdIcon(const CqvBitmapInfo& e, const CqvBitmapInfo& n) : expanded(e), normal(n) {}

CgdIcon::CgdIcon(int expandedId, int normalId) : expanded(expandedId, -1), normal(normalId, -1) {}

CgdIcon::CgdIcon(int expandedId, int normalId, const CqvColor& c)
    : expanded(expandedId, c, -1, -1), normal(normalId, c, -1, -1) {}

CgdIcon::CgdIcon(int expandedId, int normalId, int maskId)
    : expanded(expandedId, -1, -1, maskId), normal(normalId, -1, -1, maskId) {
    expanded.SetColorId(0);
    normal.SetColorId(0);
}

CgdIcon::CgdIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth)
    : expanded(resourceId, imageWidth, expandedIndex), normal(resourceId, imageWidth, normalIndex) {}

CgdIcon::CgdIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth, const CqvColor& c)
    : expanded(resourceId, c, imageWidth, expandedIndex), normal(resourceId, c, imageWidth, normalIndex) {}

CgdIcon::CgdIcon(int resourceId, int expandedIndex, int normalIndex, int imageWidth, int maskId)
    : expanded(resourceId, imageWidth, expandedIndex, maskId),
      normal(resourceId, imageWidth, normalIndex, maskId) {
    expanded.SetColorId(0);
    normal.SetColorId(0);
}
