/*
 * Builds font descriptions from a system font kind or from explicit values.
 */
#include "toolkit/drawing/CqvFont.h"

#include "platform/win/pfMulDiv.h"
#include "platform/win/pfSystemMetrics.h"

namespace {

// Stock heights are expected to be negative: at 96 pixels per inch, -11 becomes 8 points. A zero
// or positive height, or a missing face, falls back to the empty face at size 8.
void FromStock(const pfStockFont& stock, CqvString& face, int& size) {
    const int points = MulDiv(-stock.height, 72, kPfLogPixelsY);
    if (!stock.face || points <= 0) {
        face = CqvString();
        size = 8;
        return;
    }
    face = CqvString(stock.face);
    size = points;
}

} // namespace

CqvFont::CqvFont(int systemKind) {
    switch (systemKind) {
    case 0:
    case 4:
        FromStock(pfGetDefaultGuiFont(), face, size);
        break;
    case 1:
        FromStock(pfGetDefaultGuiFont(), face, size);
        style = 1;
        break;
    case 2:
    case 5:
        face = CqvString("Small Fonts");
        size = 7;
        break;
    case 3:
        face = CqvString("Small Fonts");
        size = 7;
        style = 1;
        break;
    default:
        // Negative kinds keep the member defaults.
        if (systemKind > 5)
            FromStock(pfGetSystemFont(), face, size);
        break;
    }
}

CqvFont::CqvFont(const CqvString& f, int s, int st) : face(f), size(s), style(st) {}
