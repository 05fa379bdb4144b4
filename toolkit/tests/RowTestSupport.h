// A drawing surface on an offscreen image and a look that keeps the arguments
// of each list and tree drawing call, for the row, tree and drop-down tests.
#pragma once

#include "toolkit/widgets/Cbn2DDraw.h"
#include "toolkit/drawing/ClfWindowsLAF.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include "platform/gfx/CpfDC.h"

#include <QImage>

#include <string>
#include <vector>

struct RowSurface {
    explicit RowSurface(int w = 200, int h = 200) : image(w, h, QImage::Format_RGB32), dc(&image) {
        image.fill(0xFFFFFFFFu);
        draw.SetDC(&dc);
    }
    QImage image;
    CpfDC dc;
    Cbn2DDraw draw;
};

// Each call as its name, the drawing origin and its arguments.
struct LookCall {
    std::string name;
    int ox, oy;
    std::vector<int> args;
    std::u16string text;
};

class RecordingLook : public ClfWindowsLAF {
public:
    void DrawListText(Cqv2DDraw* draw, const CqvString& text, int state, int rowHeight) override {
        Record("text", draw, {state, rowHeight}, text);
        draw->OffsetOrigin(textWidth, 0);
    }
    void GetListTextRect(CqvRect& out, Cqv2DDraw* draw, const CqvString& text, int, int rowHeight) override {
        draw->OffsetOrigin(textWidth, 0);
        out = CqvRect(0, 0, textWidth, rowHeight);
        (void)text;
    }
    void DrawListIcon(Cqv2DDraw* draw, const CqvBitmapInfo& info, int state, int rowHeight) override {
        Record("icon", draw, {info.resourceId, state, rowHeight});
        draw->OffsetOrigin(iconWidth, 0);
    }
    void GetListIconRect(CqvRect& out, Cqv2DDraw* draw, const CqvBitmapInfo&, int, int) override {
        draw->OffsetOrigin(iconWidth, 0);
        out = CqvRect(1, 0, iconWidth + 1, iconWidth + 1);
    }
    void DrawListBack(Cqv2DDraw* draw, const CqvRect& rect, int state, int rowHeight) override {
        Record("back", draw, {rect.left, rect.top, rect.right, rect.bottom, state, rowHeight});
    }
    CqvRect DrawTreeGlyph(Cqv2DDraw* draw, int x, int y, int width, int height, bool collapsed) override {
        Record("glyph", draw, {x, y, width, height, collapsed ? 1 : 0});
        int ox = 0, oy = 0;
        draw->GetOrigin(ox, oy);
        return CqvRect(ox + x + 3, oy + y + 3, ox + x + width - 3, oy + y + height - 3);
    }
    void DrawTreeLine(Cqv2DDraw* draw, int x, int y, int width, int height, bool verticalFirst) override {
        Record("line", draw, {x, y, width, height, verticalFirst ? 1 : 0});
    }
    void DrawComboButton(Cqv2DDraw* draw, const CqvRect& rect, int, int state) override {
        Record("combo", draw, {rect.left, rect.top, rect.right, rect.bottom, state});
    }

    std::vector<LookCall> Named(const std::string& name) const {
        std::vector<LookCall> out;
        for (const LookCall& c : calls)
            if (c.name == name)
                out.push_back(c);
        return out;
    }

    std::vector<LookCall> calls;
    int textWidth = 30;
    int iconWidth = 16;

private:
    void Record(const char* name, Cqv2DDraw* draw, std::vector<int> args,
                const CqvString& text = CqvString()) {
        int ox = 0, oy = 0;
        draw->GetOrigin(ox, oy);
        calls.push_back({name, ox, oy, std::move(args),
                         std::u16string(reinterpret_cast<const char16_t*>(text.GetData()),
                                        static_cast<std::size_t>(text.GetLength()))});
    }
};
