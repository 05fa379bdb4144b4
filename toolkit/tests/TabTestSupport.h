// What the tab-strip and tab-widget tests share: a look whose texts all
// measure 60 × 14 and that records its tab drawing, and a parent that
// records the child events it hears (it stands in for the tab widget).
#pragma once

#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/ClfWindowsLAF.h"

#include <string>
#include <vector>

struct TabDrawing {
    std::string what; // "tab" or "page"
    int state;
    int side;
    CqvRect rect;
    CqvPoint position;
    CqvSize size;
};

class RecordingTabLook : public ClfWindowsLAF {
public:
    static std::vector<TabDrawing>& Log() {
        static std::vector<TabDrawing> log;
        return log;
    }
    static ClfLookAndFeel* Make(int, const char*) { return new RecordingTabLook; }

    CqvSize GetTextSize(Cqv2DDraw*, const CqvString&) override { return CqvSize(60, 14); }
    void DrawTab(Cqv2DDraw* draw, const CqvRect& rect, int state, const CqvString& text,
                 const CqvBitmapInfo* info, int position, int margin, int side) override {
        Log().push_back(TabDrawing{"tab", state, side, rect, CqvPoint(margin, position), CqvSize()});
        ClfWindowsLAF::DrawTab(draw, rect, state, text, info, position, margin, side);
    }
    void DrawTabPage(Cqv2DDraw* draw, const CqvRect& rect, int state, int side, const CqvPoint& position,
                     const CqvSize& size) override {
        Log().push_back(TabDrawing{"page", state, side, rect, position, size});
        ClfWindowsLAF::DrawTabPage(draw, rect, state, side, position, size);
    }
};

class TabEventParent : public CgdWidget {
public:
    void OnChildEvent(int childId, int code, int x, int y, void*) override {
        events.push_back(std::to_string(childId) + ":" + std::to_string(code) + ":" + std::to_string(x) +
                         "," + std::to_string(y));
    }
    std::vector<std::string> events;
};

inline std::string RectText(const CqvRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

inline std::string PlaceOf(CgdWidget* w) {
    CqvRect r;
    w->GetRectInParent(r);
    return RectText(r);
}
