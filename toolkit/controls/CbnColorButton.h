// A button that shows a colour bound to a data id; a click lets the user
// choose another one in the colour dialog and sends it.
#pragma once

#include "toolkit/controls/CbnNativeControlT.h"

#include <QColor>
#include <QPushButton>

class CbnColorButton : public CbnNativeControlT<QPushButton> {
public:
    explicit CbnColorButton(QWidget* parent = nullptr);

    // The three bytes as the data server gives them: blue, green, red.
    const unsigned char* GetBytes() const { return m_bytes; }
    QColor GetColor() const { return QColor(m_bytes[2], m_bytes[1], m_bytes[0]); }

    void BeginRefresh() override;
    void UpdateValue() override;
    bool StoreValue() override;

protected:
    // Runs the colour dialog; false when the user cancelled.
    virtual bool ChooseColor(QColor& color);
    void paintEvent(QPaintEvent* e) override;
    void OnClicked();
    void focusOutEvent(QFocusEvent* e) override;

private:
    unsigned char m_bytes[3] = {0, 0, 0};
    bool m_dialogOpen = false;
};
