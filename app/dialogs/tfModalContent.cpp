/*
 * Runs one content in a dialog that lives on this function's stack, from making the window through
 * the modal loop to the OK callback.
 */
#include "app/dialogs/tfModalContent.h"

#include "app/dialogs/CtfDialogRun.h"
#include "foundation/geometry/CqvRect.h"
#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QTimer>

namespace {

tfModalContentShownHook& Hook() {
    static tfModalContentShownHook hook;
    return hook;
}

} // namespace

void tfSetModalContentShownHook(tfModalContentShownHook hook) {
    Hook() = std::move(hook);
}

bool tfRunModalContent(CgdModalWidget* content, int width, int height, const CqvString& caption,
                       CpfWnd* parent, std::int32_t group, const std::function<void()>& onOk) {
    CtfDialogRun run(group);
    CtkDialog dialog(group, content, CqvRect(0, 0, width, height), 0, parent);
    if (!dialog.DoModal(caption))
        return false;
    // Queued before the loop starts, because RunModalLoop blocks: the hook runs when the loop
    // handles its events.
    if (const tfModalContentShownHook& hook = Hook())
        QTimer::singleShot(0, [content, &dialog, hook] { hook(*content, dialog); });
    if (dialog.RunModalLoop())
        return false;
    // The dialog is still in scope here, so its content can be read.
    if (onOk)
        onOk();
    return true;
}
