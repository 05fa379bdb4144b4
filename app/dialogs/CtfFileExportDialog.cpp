#include "app/dialogs/CtfFileExportDialog.h"

#include "app/shell/CqvApplication.h"
#include "app/dialogs/CtfDialogRun.h"
#include "app/dialogs/tfListCombo.h"
#include "app/messages/tfMessages.h"
#include "foundation/files/PathUtils.h"
#include "kernel/data/CqvDataControl.h"
#include "kernel/kernels/CqvIOKernel.h"
#include "toolkit/dialogs/CgdBrowserButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdEditString.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QTimer>

#include <memory>

namespace {

CtfFileExportDialog::ShownHook& Hook() {
    static CtfFileExportDialog::ShownHook hook;
    return hook;
}

class FixedLabel : public CgdStaticString {
public:
    void UpdateValue() override {}
    void BeginRefresh() override {}
};

} // namespace

void CtfFileExportDialog::OnCreated() {
    CgdModalWidget::OnCreated();
    AddDialogButton(kOkId);
    AddDialogButton(kCancelId);
    const int width = GetSize().width;
    const int g = ClfLookAndFeelHandler::GetMetric(49, 7);
    const int h = ClfLookAndFeelHandler::GetMetric(22, 20);
    const int a = width / 4;
    const int b = 3 * width / 5;
    const int checkWidth = ClfLookAndFeelHandler::GetMetric(25, 100);

    auto* file = new CgdSeparator;
    file->Create(this, tfFormatMessage(8007026), CqvRect(g, 10, width - g, 30), 10);
    auto* nameLabel = new FixedLabel;
    nameLabel->SetAlignment(2);
    nameLabel->Create(this, tfFormatMessage(8007025), CqvRect(g, 40, a - g, 60), 11);
    auto* name = new CgdEditString;
    name->Create(this, CqvString("Filename"), CqvRect(a, 40, a + 210, 40 + h), 12);
    name->BindData(CqvIOKernel::kExportFileNameId, -1);
    m_browse = new CgdBrowserButton;
    m_browse->SetBrowseKind(1);
    m_browse->SetDialogTitle(CqvString("Export"));
    // Asked after OK, by the export command.
    m_browse->SetOverwritePrompt(false);
    m_browse->Create(this, CqvString("..."), CqvRect(a + 213, 40, a + 243, 40 + h), 13);
    m_browse->BindData(CqvIOKernel::kExportFileNameId, -1);
    auto* formatLabel = new FixedLabel;
    formatLabel->SetAlignment(2);
    formatLabel->Create(this, tfFormatMessage(8007024), CqvRect(g, 70, a - g, 90), 14);
    auto* format = new tfListCombo(CqvIOKernel::kExportFormatsId, true);
    format->Create(this, CqvString("ComboBox"), CqvRect(a, 70, a + 70, 70 + h), 15);
    format->BindData(CqvIOKernel::kCurrentExportFormatId, -1);
    auto* options = new CgdSeparator;
    options->Create(this, tfFormatMessage(8007023), CqvRect(g, 100, width - g, 100 + h), 16);
    const struct {
        std::int32_t textId;
        int id;
        int x;
        int y;
        std::int32_t dataId;
    } checks[] = {
        {8003011, 17, a, 130, CqvIOKernel::kCamerasId}, {8003017, 18, b, 130, CqvIOKernel::kMarkersId},
        {8007021, 19, a, 160, CqvIOKernel::kModelsId},  {8003015, 20, b, 160, CqvIOKernel::kLocatorsId},
        {8003021, 21, a, 190, CqvIOKernel::kMaterialsId},
    };
    for (const auto& c : checks) {
        auto* box = new CgdCheckBox;
        box->Create(this, tfFormatMessage(c.textId), CqvRect(c.x, c.y, c.x + checkWidth, c.y + h), c.id);
        box->BindData(c.dataId, -1);
    }
    auto* textures = new tfListCombo(CqvIOKernel::kTextureFormatsId, true);
    textures->Create(this, tfFormatMessage(8007022), CqvRect(b, 190, b + 140, 190 + h), 22);
    textures->BindData(CqvIOKernel::kTextureFormatId, -1);
    auto* line = new CgdSeparator;
    line->Create(this, CqvRect(g, 220, width - g, 220 + h), 23);
    UpdateChildLayouts();
}

void CtfFileExportDialog::AfterCreate() {
    CgdModalWidget::AfterCreate();
    NotifyChange(0xffff, true, false);
    // Painted now: the dialog's loop shows the window before any idle pass.
    RedrawNow(nullptr);
    if (const auto* children = GetChildren())
        for (const auto& entry : *children)
            entry.second->RedrawNow(nullptr);
}

CqvString CtfFileExportDialog::GetFilePath() const {
    CqvDataControl request;
    request.Init(CqvIOKernel::kExportFileNameId);
    m_io.GetValue(request);
    CqvString drive, folder, base, extension;
    if (!SplitPath(request.GetString(), drive, folder, base, extension) || base.IsEmpty())
        return CqvString();
    return drive + folder + base + CqvString(".") + m_io.getCurrentExportExtension();
}

void CtfFileExportDialog::SetShownHook(ShownHook hook) {
    Hook() = std::move(hook);
}

CqvString CtfFileExportDialog::Run(CqvIOKernel& io, CpfWnd* parent) {
    CtfDialogRun run;
    auto* widget = new CtfFileExportDialog(io);
    CtkDialog dialog(-1, widget, CqvRect(0, 0, 360, 270), 0, parent);
    if (!dialog.DoModal(tfFormatMessage(8007020)))
        return CqvString();
    if (const ShownHook& hook = Hook())
        QTimer::singleShot(0, [widget, &dialog, hook] { hook(*widget, dialog); });
    if (dialog.RunModalLoop())
        return CqvString();
    // The path lives in the sub-kernel, whatever became of the dialog's widgets.
    return CtfFileExportDialog(io).GetFilePath();
}
