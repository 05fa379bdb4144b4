#include "platform/win/pfSystemMetrics.h"

#include <array>

namespace {

constexpr std::array<COLORREF, 31> kColors = {
    pfRGB(212, 208, 200), // scroll bar
    pfRGB(58, 110, 165),  // desktop
    pfRGB(10, 36, 106),   // active caption
    pfRGB(128, 128, 128), // inactive caption
    pfRGB(212, 208, 200), // menu
    pfRGB(255, 255, 255), // window
    pfRGB(0, 0, 0),       // window frame
    pfRGB(0, 0, 0),       // menu text
    pfRGB(0, 0, 0),       // window text
    pfRGB(255, 255, 255), // caption text
    pfRGB(212, 208, 200), // active border
    pfRGB(212, 208, 200), // inactive border
    pfRGB(128, 128, 128), // application workspace
    pfRGB(10, 36, 106),   // highlight
    pfRGB(255, 255, 255), // highlighted text
    pfRGB(212, 208, 200), // button face
    pfRGB(128, 128, 128), // button shadow
    pfRGB(128, 128, 128), // grey text
    pfRGB(0, 0, 0),       // button text
    pfRGB(212, 208, 200), // inactive caption text
    pfRGB(255, 255, 255), // button highlight
    pfRGB(64, 64, 64),    // 3D dark shadow
    pfRGB(212, 208, 200), // 3D light
    pfRGB(0, 0, 0),       // tool-tip text
    pfRGB(255, 255, 225), // tool-tip background
    pfRGB(0, 0, 0),       // (unused)
    pfRGB(0, 0, 128),     // hot-tracked item
    pfRGB(166, 202, 240), // active caption gradient
    pfRGB(192, 192, 192), // inactive caption gradient
    pfRGB(10, 36, 106),   // menu highlight
    pfRGB(212, 208, 200), // menu bar
};

int g_screenWidth = 1280;
int g_screenHeight = 1024;

} // namespace

COLORREF pfGetSysColor(int index) {
    if (index < 0 || index >= static_cast<int>(kColors.size()))
        return 0;
    return kColors[static_cast<std::size_t>(index)];
}

int pfGetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return g_screenWidth;
    case SM_CYSCREEN:
        return g_screenHeight;
    case SM_CXFULLSCREEN:
        return g_screenWidth;
    case SM_CYFULLSCREEN:
        return g_screenHeight - 18 - 30; // less the caption and a task bar
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
        return 18;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CMOUSEBUTTONS:
        return 3;
    default:
        return 0;
    }
}

void pfSetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        g_screenWidth = 1280;
        g_screenHeight = 1024;
        return;
    }
    g_screenWidth = width;
    g_screenHeight = height;
}

pfStockFont pfGetDefaultGuiFont() {
    return {"Tahoma", -11};
}

pfStockFont pfGetSystemFont() {
    return {"Arial", -13};
}
