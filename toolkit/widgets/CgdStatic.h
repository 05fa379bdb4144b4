// The owner-drawn label: shows its text (and optionally a picture) through
// the look and feel, takes its text from its data id and never sends.
#pragma once

#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <memory>

class CgdStatic : public CgdWidget {
public:
    CgdStatic();
    ~CgdStatic() override;
    const char* GetClassName() const override { return "CgdStatic"; }

    // Fills the text from the current data control.
    virtual void ReadControlValue() = 0;

    void SetPicture(const CqvBitmapInfo& info);
    const CqvBitmapInfo* GetPicture() const { return picture.get(); }
    void SetAlignment(int value) { alignment = value; }
    int GetAlignment() const { return alignment; }

    void SetName(const CqvString& text) override;
    void UpdateLayout() override;
    void UpdateValue() override;
    bool StoreValue() override { return false; }
    void BeginRefresh() override;
    void PaintContent(Cqv2DDraw* draw) override;
    void Paint(Cqv2DDraw* draw) override { PaintContent(draw); }

protected:
    std::unique_ptr<CqvBitmapInfo> picture;
    int alignment = 0;
};
