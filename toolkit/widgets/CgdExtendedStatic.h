// A label for long texts: wraps them into lines at blanks and line breaks,
// with its own margin, line spacing, optional font and colours, and scrolls
// vertically.
#pragma once

#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/CqvFont.h"

#include "image/model/CqvColor.h"

#include <memory>

class CgdExtendedStatic : public CgdStaticString {
public:
    CgdExtendedStatic();
    ~CgdExtendedStatic() override;
    const char* GetClassName() const override { return "CgdExtendedStatic"; }

    // The height of the text laid out in that width.
    virtual int MeasureHeight(int width);
    virtual void Relayout(bool redraw);

    void SetName(const CqvString& text) override;
    void ReadControlValue() override;
    void AppendText(const CqvString& text);
    void SetFont(CqvFont* newFont);
    void SetLineSpacing(int spacing);
    void SetMargin(int pixels);
    // Replaces the label's own background colour.
    void SetBackColor(const CqvColor& color) { backColor = std::make_unique<CqvColor>(color); }
    const CqvColor* GetBackColor() const { return backColor.get(); }
    // The text's height for a width (the name the layouts use).
    int GetHeightForWidth(int width) { return MeasureHeight(width); }
    void SetAntialiased(bool on) { antialiased = on; }
    bool IsAntialiased() const { return antialiased; }
    int GetLineHeight() const { return lineHeight; }
    int GetLineSpacing() const { return lineSpacing; }
    int GetMargin() const { return margin; }

    void ApplyFont(Cqv2DDraw* draw) override;
    void UpdateLayout() override {}
    void OnSized(int width, int height) override;
    void OnPaintPrepare() override;
    void PaintContent(Cqv2DDraw* draw) override;
    void OnMouseWheel(const CqvToolEvent& event) override;

protected:
    // Lays the text out in lines within the rectangle and, when told, draws
    // them; answers the laid-out size.
    CqvSize LayOutText(Cqv2DDraw* draw, const CqvString& text, const CqvRect& rect, int spacing, bool drawIt,
                       const CqvColor& color);

    CqvFont* font = nullptr;
    std::unique_ptr<CqvColor> textColor;
    std::unique_ptr<CqvColor> backColor;
    int margin = 2;
    int lineHeight = -1;
    int lineSpacing = 2;
    bool antialiased = false;
};
