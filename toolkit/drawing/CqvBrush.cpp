/*
 * Unpacks the brush colour in the same bit layout as CqvPen and compares brushes by colour, kind
 * and alpha.
 */
#include "toolkit/drawing/CqvBrush.h"

#include "toolkit/drawing/CqvPen.h"

CqvBrush::CqvBrush(std::uint32_t packedColor, int k, int a)
    : color(CqvPen::Unpack(packedColor)), kind(k), alpha(a) {}

bool CqvBrush::operator==(const CqvBrush& o) const {
    return color.red == o.color.red && color.green == o.color.green && color.blue == o.color.blue &&
           kind == o.kind && alpha == o.alpha;
}
