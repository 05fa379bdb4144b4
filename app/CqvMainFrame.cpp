/*
 * Answers kernel notifications by writing the result back into the notifier, so the sender can
 * read it once Notify returns. The constructor subscribes to three notifier classes, and Notify
 * tells them apart by their dynamic type.
 */
#include "app/CqvMainFrame.h"

#include "app/CqvApplication.h"
#include "app/CqvPromptOverwriteFileNotifier.h"
#include "app/tfMessages.h"
#include "foundation/PathUtils.h"
#include "kernel/CqvMessagePromptNotifier.h"
#include "kernel/CqvPreferencesKernel.h"
#include "kernel/CqvPreferencesNameChangedNotifier.h"
#include "toolkit/CqvMessagePrompter.h"

CqvMainFrame::CqvMainFrame() {
    Subscribe(CqvMessagePromptNotifier::kClassId);
    Subscribe(CqvPromptOverwriteFileNotifier::kClassId);
    // This subscription also names a sub-id, unlike the two above.
    Subscribe(CqvPreferencesNameChangedNotifier::kClassId, CqvPreferencesNameChangedNotifier::kSubId);
}

CqvMainFrame::~CqvMainFrame() = default;

void CqvMainFrame::Notify(CqvNotifier& notifier) {
    if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier)) {
        CqvApplication* app = CqvApplication::GetApplication();
        const CqvString attention =
            tfFormatMessage(kMsgAttentionRequired, {CqvApplication::GetApplicationName()});
        // Without an application the message is prompted straight away. With one, RequestAttention
        // must agree first; otherwise no prompt appears and the notifier's answer is not set here.
        if (app == nullptr || app->RequestAttention(attention, 1))
            prompt->SetAnswer(CqvMessagePrompter::GetInstance()->Prompt(
                prompt->GetMessage(), prompt->GetButtonSet(), prompt->GetRememberKey()));
    } else if (auto* overwrite = dynamic_cast<CqvPromptOverwriteFileNotifier*>(&notifier)) {
        const CqvString text = tfFormatMessage(kMsgOverwriteFile, {GetFileName(overwrite->GetPath())});
        // In CtfPrompter's numbering, button set 2 is Yes and No, and 3 means Yes. No (4) and a
        // prompt closed without a button (0) therefore both refuse the overwrite.
        overwrite->SetAnswer(CqvMessagePrompter::GetInstance()->Prompt(text, 2, -1) == 3);
    } else if (dynamic_cast<CqvPreferencesNameChangedNotifier*>(&notifier)) {
        if (CqvApplication* app = CqvApplication::GetApplication())
            app->SetPreferencesFile(CqvApplication::GetPreferencesKernel()->GetFilePath());
    }
}
