// A square button showing a colour swatch; a click picks a colour in the
// colour dialog and sends it to the data server.
#pragma once

#include "toolkit/widgets/CgdButton.h"

class CgdColorButton : public CgdButton {
public:
    CgdColorButton();
    ~CgdColorButton() override;
    const char* GetClassName() const override { return "CgdColorButton"; }
    int GetButtonKind() const override { return 5; }

    // Blue, green, red.
    const unsigned char* GetColor() const { return color; }
    void SetColor(unsigned char blue, unsigned char green, unsigned char red);

    void UpdateLayout() override;
    void Click() override;
    void UpdateValue() override;
    // An unserved answer reaches the widget here: it shows the empty value.
    void BeginRefresh() override { UpdateValue(); }
    void PaintContent(Cqv2DDraw* draw) override;

protected:
    bool StoreValue() override;
    // Opens the colour dialog on the colour; true when the user accepted.
    virtual bool PickColor(unsigned char bgr[3]);

private:
    unsigned char color[3] = {0, 0, 0};
};
