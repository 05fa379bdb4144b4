/*
 * Forwards Qt's clicked signal to the virtual OnClicked, so a subclass can change what a click
 * does without connecting again.
 */
#include "toolkit/controls/CbnButton.h"

#include "toolkit/core/tkQtText.h"

CbnButton::CbnButton(QWidget* parent) : CbnNativeControlT<QPushButton>(parent) {
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
}

void CbnButton::SetLabelText(const CqvString& text) {
    setText(tkToQString(text));
}

std::int32_t CbnButton::GetDefaultLabelId() const {
    return GetItemIndex() >= 0 ? GetItemIndex() : GetControlId();
}

void CbnButton::OnClicked() {
    SendToServer();
}
