/*
 * Keeps the one current look in file-level variables shared by all callers, and swaps it when a
 * different kind or skin is asked for. Constructing a handler installs kind 0, and destroying one
 * deletes the shared look. Looks come from a registered maker if there is one, else from the
 * standard set, with the plain look as the last resort. Colour ids are offered to the current look
 * first and then mapped to system colours; metric ids never reach the look and are answered from
 * system metrics or fixed numbers.
 */
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "toolkit/drawing/ClfQuarvelLAF.h"
#include "toolkit/drawing/ClfSkinLAF.h"
#include "toolkit/drawing/ClfWindowsLAF.h"

#include "platform/win/pfSystemMetrics.h"

namespace {

// Owned here. Null before the first handler, after a handler is destroyed, and while
// SetLookAndFeel is replacing it.
ClfLookAndFeel* g_look = nullptr;
int g_kind = 0;
// The caller's pointer, not a copy of the text, so the string must outlive its use through
// GetSkinName.
const char* g_skinName = nullptr;
ClfLookAndFeelHandler::LookMaker g_maker = nullptr;

CqvColor FromSystem(int index) {
    const COLORREF c = pfGetSysColor(index);
    return CqvColor(static_cast<unsigned char>(pfGetRValue(c)), static_cast<unsigned char>(pfGetGValue(c)),
                    static_cast<unsigned char>(pfGetBValue(c)));
}

// Without a maker of its own the handler makes the looks of the system:
// visual styles (kind 0), a skin (2), the program's own (3 and others).
ClfLookAndFeel* MakeStandardLook(int kind, const char* skinName) {
    if (kind == 0)
        return new ClfWindowsLAF;
    if (kind == 2)
        return new ClfSkinLAF(CqvString(skinName));
    return new ClfQuarvelLAF;
}

} // namespace

ClfLookAndFeelHandler::ClfLookAndFeelHandler() {
    SetLookAndFeel(0, nullptr);
}

ClfLookAndFeelHandler::~ClfLookAndFeelHandler() {
    delete g_look;
    g_look = nullptr;
}

// Pointers from GetLookAndFeel die on a successful change, so callers should fetch the look again
// rather than keep it. Skin names are compared by address: equal text in another buffer counts as
// a change and rebuilds the look.
bool ClfLookAndFeelHandler::SetLookAndFeel(int kind, const char* skinName) {
    if (g_look && kind == g_kind && skinName == g_skinName)
        return false;
    // The old look goes before the new one is made, so a maker that calls GetLookAndFeel gets
    // null.
    delete g_look;
    g_look = nullptr;
    g_kind = kind;
    if (kind == 2)
        g_skinName = skinName;
    if (g_maker)
        g_look = g_maker(kind, kind == 2 ? skinName : nullptr);
    else
        g_look = MakeStandardLook(kind, kind == 2 ? skinName : nullptr);
    // Ensures a look exists even if the maker declines. g_kind keeps the requested value: a maker
    // returning null for kind 2 leaves GetKind at 2 with the plain look installed.
    if (!g_look)
        g_look = new ClfQuarvelLAF;
    return true;
}

ClfLookAndFeel* ClfLookAndFeelHandler::GetLookAndFeel() {
    return g_look;
}

int ClfLookAndFeelHandler::GetKind() {
    return g_kind;
}

const char* ClfLookAndFeelHandler::GetSkinName() {
    return g_skinName;
}

// The existing look stays. The maker is first used by the next SetLookAndFeel call that gets past
// the unchanged test.
void ClfLookAndFeelHandler::SetLookMaker(LookMaker maker) {
    g_maker = maker;
}

bool ClfLookAndFeelHandler::GetSysColor(int colorId, CqvColor& color) {
    if (g_look && g_look->GetColor(colorId, color))
        return true;
    return GetSystemColor(colorId, color);
}

// Every path assigns color. Ids without a case, such as 5 or 16, give black and false, so the
// result tells a real black from an unknown id.
bool ClfLookAndFeelHandler::GetSystemColor(int colorId, CqvColor& color) {
    int index = -1;
    bool lighten = false;
    switch (colorId) {
    case 0:
        index = COLOR_WINDOW;
        break;
    case 1:
        index = COLOR_WINDOWFRAME;
        break;
    case 2:
        index = COLOR_WINDOWTEXT;
        break;
    case 3:
        index = COLOR_HIGHLIGHT;
        break;
    case 4:
        index = COLOR_HIGHLIGHTTEXT;
        break;
    case 7:
    case 15:
        index = COLOR_GRAYTEXT;
        break;
    case 9:
    case 19:
        index = COLOR_BTNSHADOW;
        break;
    case 10:
    case 20:
        index = COLOR_3DDKSHADOW;
        break;
    case 11:
    case 18:
        index = COLOR_BTNHIGHLIGHT;
        break;
    case 12:
        index = COLOR_BTNFACE;
        break;
    case 13:
        index = COLOR_BTNFACE;
        lighten = true;
        break;
    case 14:
        index = COLOR_BTNTEXT;
        break;
    case 17:
        index = COLOR_3DLIGHT;
        break;
    case 21:
    case 22:
    case 23:
    case 24:
        // A fixed light yellow that does not follow the system scheme.
        color = CqvColor(255, 255, 126);
        return true;
    case 25:
    case 26:
        index = COLOR_3DLIGHT;
        lighten = true;
        break;
    default:
        color = CqvColor(0, 0, 0);
        return false;
    }
    color = lighten ? Lighten(FromSystem(index)) : FromSystem(index);
    return true;
}

// Test for -1, not for zero: id 15 is known and gives 0, while id 50 gives -1.
int ClfLookAndFeelHandler::GetMetric(int metricId) {
    int value = -1;
    return GetMetricIfKnown(metricId, value) ? value : -1;
}

// An unknown id must leave value untouched, because the GetMetric overload with a fallback passes
// the fallback in as value. System metrics are read on each call, not cached.
bool ClfLookAndFeelHandler::GetMetricIfKnown(int metricId, int& value) {
    switch (metricId) {
    case 0:
    case 2:
    case 4:
        value = pfGetSystemMetrics(SM_CYHSCROLL);
        return true;
    case 3:
    case 7:
        value = pfGetSystemMetrics(SM_CXVSCROLL);
        return true;
    case 5:
    case 19:
        value = pfGetSystemMetrics(SM_CXHTHUMB);
        return true;
    case 6:
    case 8:
        value = pfGetSystemMetrics(SM_CYVTHUMB);
        return true;
    case 11:
        value = pfGetSystemMetrics(SM_CXSCREEN);
        return true;
    case 12:
        value = pfGetSystemMetrics(SM_CYSCREEN);
        return true;
    case 1:
    case 14:
    case 20:
    case 25:
    case 26:
    case 29:
    case 30:
        value = 13;
        return true;
    case 9:
        value = 14;
        return true;
    case 10:
    case 13:
        value = 16;
        return true;
    case 15:
    case 16:
        value = 0;
        return true;
    case 17:
    case 18:
        value = 6;
        return true;
    case 21:
    case 23:
    case 31:
    case 32:
    case 34:
    case 37:
        value = 10;
        return true;
    case 22:
    case 42:
    case 38:
    case 41:
    case 46:
    case 47:
        value = 20;
        return true;
    case 24:
    case 43:
    case 48:
        value = 18;
        return true;
    case 27:
    case 28:
        value = 11;
        return true;
    case 33:
        value = 4;
        return true;
    case 35:
    case 40:
        value = 23;
        return true;
    case 36:
        value = 75;
        return true;
    case 39:
        value = 60;
        return true;
    case 44:
        value = 2;
        return true;
    case 45:
        value = 24;
        return true;
    case 49:
        value = 7;
        return true;
    default:
        return false;
    }
}

// Moves each channel halfway to white, rounding down: 200 becomes 227, 0 becomes 127 and 255
// stays. The sum is computed as int, so it cannot overflow a byte.
CqvColor ClfLookAndFeelHandler::Lighten(const CqvColor& c) {
    return CqvColor(static_cast<unsigned char>((c.red + 255) / 2),
                    static_cast<unsigned char>((c.green + 255) / 2),
                    static_cast<unsigned char>((c.blue + 255) / 2));
}

// Halves each channel, rounding down: 255 becomes 127 and 1 becomes 0.
CqvColor ClfLookAndFeelHandler::Darken(const CqvColor& c) {
    return CqvColor(static_cast<unsigned char>(c.red / 2), static_cast<unsigned char>(c.green / 2),
                    static_cast<unsigned char>(c.blue / 2));
}
