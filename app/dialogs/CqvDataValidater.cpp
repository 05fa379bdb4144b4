/*
 * Turns a notice of a refused value into a warning and a corrected editor. The notice's handled
 * flag is shared by its receivers, so the first window whose FindWidget knows the data id answers
 * and the rest stay silent.
 */
#include "app/dialogs/CqvDataValidater.h"

#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvWidget.h"

CqvDataValidater::CqvDataValidater() {
    Subscribe(CqvDataRejectedNotifier::kClassId);
}

CqvDataValidater::~CqvDataValidater() = default;

void CqvDataValidater::Notify(CqvNotifier& notifier) {
    auto* rejected = dynamic_cast<CqvDataRejectedNotifier*>(&notifier);
    // Another window has already told the user.
    if (rejected == nullptr || rejected->IsHandled())
        return;
    CqvWidget* widget = FindWidget(rejected->GetDataId());
    if (widget == nullptr)
        return;
    // Marked before the prompt opens, so a validater reached meanwhile does not prompt again.
    rejected->SetHandled(true);
    CqvMessagePrompter::GetInstance()->Prompt(rejected->GetMessage(), CqvMessagePrompter::kIconWarning,
                                              CqvMessagePrompter::kButtonsOk, -1, -1, 0, -1);
    widget->TakeFocus();
    // Refreshed before selecting, so the selection is made after the request for the kept value.
    widget->RequestRefresh(31);
    widget->SelectAllText();
}
