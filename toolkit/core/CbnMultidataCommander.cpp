/*
 * Splits requests by data id: those that Handles accepts use the multidata handler's values, the
 * rest fall through to CbnCommandWidget.
 */
#include "toolkit/core/CbnMultidataCommander.h"

#include "kernel/data/CqvDataControl.h"

CbnMultidataCommander::~CbnMultidataCommander() = default;

std::int32_t CbnMultidataCommander::GetItemIndex(std::int32_t dataId) const {
    return Handles(dataId) ? GetValue(dataId) : CbnCommandWidget::GetItemIndex(dataId);
}

bool CbnMultidataCommander::IsItemIndex(std::int32_t dataId, std::int32_t index) const {
    return Handles(dataId) ? Contains(dataId, index) : CbnCommandWidget::IsItemIndex(dataId, index);
}

// Asking consumes the value through RemoveValue, so repeating the question can give another
// answer.
bool CbnMultidataCommander::IsAnswered(std::int32_t dataId, std::int32_t index) const {
    // The handler's working set changes as answers come in.
    if (Handles(dataId))
        return const_cast<CbnMultidataCommander*>(this)->RemoveValue(dataId, index);
    return CbnCommandWidget::IsAnswered(dataId, index);
}

void CbnMultidataCommander::Refresh(std::uint32_t mask) {
    CqvDataControl* control = GetCurrentControl();
    // The current control's id decides the path; mask matters only on the ordinary one.
    if (control && Handles(control->GetId()))
        AnswerCurrent();
    else
        CbnCommandWidget::Refresh(mask);
}
