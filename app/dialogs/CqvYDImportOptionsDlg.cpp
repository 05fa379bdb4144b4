/*
 * Fills a dialog with a multiple-selection list of frames and a default button, both bound to the
 * preferences data. The list's rows come from one data id and the selected keys from another; a
 * user's pick is sent to the server at once. A control that the template cannot bind is deleted
 * and its pointer cleared, so later code tests for null.
 */
#include "app/dialogs/CqvYDImportOptionsDlg.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "toolkit/controls/CbnButton.h"
#include "toolkit/controls/CbnListBox.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/tkQtText.h"

#include <QSignalBlocker>

namespace {

// The frames offered come from their own list id; the selection, a list of
// frame keys, from the bound id.
class FrameListBox : public CbnListBox {
public:
    void BeginRefresh() override { Fill(); }
    // The rows are rebuilt first, because the stored selection is applied to them by key. Signals
    // are blocked meanwhile, or restoring the selection would be sent back as if the user had
    // picked it. A key with no matching row is skipped.
    void UpdateValue() override {
        const CqvDataControl* control = GetCurrentControl();
        if (!control)
            return;
        Fill();
        QSignalBlocker block(this);
        clearSelection();
        for (std::int32_t key : control->GetIndexList())
            for (int row = 0; row < count(); ++row)
                if (item(row)->data(Qt::UserRole).toInt() == key)
                    item(row)->setSelected(true);
    }

private:
    void Fill() {
        CqvWidgetServer* server = GetWidgetServer();
        CqvDataServer* data = server ? server->GetDataServer() : nullptr;
        if (!data)
            return;
        CqvDataControl list;
        list.Init(CqvPreferencesKernel::kFrameListId);
        data->GetValue(list);
        // Clearing the list can change the selection, which would send an empty pick to the
        // server.
        QSignalBlocker block(this);
        clear();
        for (auto it = list.ItemsBegin(); it != list.ItemsEnd(); ++it) {
            auto* row = new QListWidgetItem(tkToQString(list.GetItemString(it->first)));
            // The frame's key travels with the row, so the selection can be matched by key
            // whatever the row's position or text.
            row->setData(Qt::UserRole, it->first);
            addItem(row);
        }
    }
};

} // namespace

CqvYDImportOptionsDlg::CqvYDImportOptionsDlg(QWidget* parent) : CbnDialog(kTemplateId, parent) {
    SetGroup(CqvPreferencesKernel::kFramesCommand);
}

void CqvYDImportOptionsDlg::OnInitDialog() {
    m_frames = new FrameListBox;
    m_frames->setSelectionMode(QAbstractItemView::MultiSelection);
    if (BindControl(kFramesId, m_frames)) {
        BindChild(kFramesId, CqvPreferencesKernel::kFrameSelectionId);
        // A pick is sent at once, so that Default knows whether there is one.
        QObject::connect(m_frames, &QListWidget::itemSelectionChanged, m_frames,
                         [this] { m_frames->SendToServer(); });
    } else {
        delete m_frames;
        m_frames = nullptr;
    }
    m_default = new CbnButton;
    if (BindControl(kDefaultId, m_default)) {
        BindChild(kDefaultId, CqvPreferencesKernel::kClearFrameSelectionAction);
    } else {
        delete m_default;
        m_default = nullptr;
    }
}

// Returns null for the frame selection as well when its list could not be bound.
CqvWidget* CqvYDImportOptionsDlg::FindWidget(std::int32_t dataId) {
    return dataId == CqvPreferencesKernel::kFrameSelectionId ? m_frames : nullptr;
}
