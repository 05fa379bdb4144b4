// The separator line of panels and tool bars, optionally with a title label
// standing on the line. The box layout gives it its thickness across the line
// and stretches it along.
#pragma once

#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/CqvFont.h"

class CgdSeparator : public CgdWidget {
public:
    static constexpr int kLabelId = 10003;

    CgdSeparator();
    ~CgdSeparator() override;
    const char* GetClassName() const override { return "CgdSeparator"; }

    // Makes the title widget (without its window).
    virtual CgdWidget* CreateLabelWidget();
    // Makes the title from the separator's name and creates its window.
    virtual void CreateLabel();

    void SetThickness(int value) { thickness = value; }
    int GetThickness() const { return thickness; }
    void SetFont(const CqvFont& value);
    const CqvFont& GetFont() const { return font; }
    void SetLabelAlignment(int value);
    int GetLabelAlignment() const { return labelAlignment; }
    void SetLabel(CgdWidget* widget);
    CgdWidget* GetLabel() const { return label; }
    bool IsHorizontal() const;
    void PlaceLabel();

    std::uint32_t ModifyStyle(std::uint32_t clear, std::uint32_t set) override;
    void UpdateLayout() override;
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
    void OnCreated() override;
    void OnSized(int width, int height) override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Paint(Cqv2DDraw* draw) override { PaintContent(draw); }

    // A separator takes no part in data exchange.
    void UpdateValue() override {}
    bool StoreValue() override { return false; }

private:
    // A child: deleted with the separator's other children.
    CgdWidget* label = nullptr;
    int labelAlignment = 4;
    CqvFont font;
    int thickness = 6;
};
