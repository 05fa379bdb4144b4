#include "toolkit/core/CqvLabeledWidget.h"

#include "foundation/text/CqvMessageServer.h"

CqvLabeledWidget::~CqvLabeledWidget() = default;

std::int32_t CqvLabeledWidget::GetLabelId() const {
    return m_labelId < 0 ? GetDefaultLabelId() : m_labelId;
}

void CqvLabeledWidget::SetLabelId(std::int32_t id, bool updateNow) {
    m_labelId = id;
    if (updateNow)
        UpdateLabel();
}

void CqvLabeledWidget::UpdateLabel() {
    CqvString text;
    if (CqvMessageServer::GetInstance().FindMessage(GetLabelId(), text))
        SetLabelText(text);
}
