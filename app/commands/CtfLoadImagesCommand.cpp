// The "Load Images" command: photographs become shots through the
// application kernel, under a progress dialog, and the views are spread
// over the shots once the wizard is done.
#include "app/commands/CtfCommandHandler.h"

#include "app/views/Ctf3DView.h"
#include "app/shell/CtfDoc.h"
#include "app/dialogs/CtfLoadImageWizard.h"
#include "app/dialogs/CtfProgress1BarDlg.h"
#include "app/kernels/CtfkKernel.h"
#include "app/messages/tfMessages.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "kernel/notices/CqvProgressNotifier.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/frames/CgdSplitter.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What the wizard's pass asks of the program, answered by the handler.
class HandlerShell : public CtfLoadImagesShell {
public:
    explicit HandlerShell(CtfCommandHandler& handler) : handler(handler) {}
    void LoadImages(const std::vector<CqvString>& paths, int fieldMode, std::int32_t deviceId,
                    const CqvString& deviceName, double fieldOfView) override {
        CtfCommandHandler::LoadImagesRequest request;
        request.paths = paths;
        request.imageOption = fieldMode;
        request.cameraDevice = deviceId;
        request.deviceName = deviceName;
        request.fieldOfView = fieldOfView;
        handler.LoadImages(std::move(request));
    }
    void ShowShotsInViews() override { handler.ShowShotsInViews(); }
    void SetWorkflowStep(int step) override { CtfCommandHandler::SetWorkflowStep(&handler, step, true); }

private:
    CtfCommandHandler& handler;
};

// The first of the frame's views: the loader's textures are made in its
// context, which every view shares.
Ctf3DView* FirstView() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    if (host == nullptr)
        return nullptr;
    const std::vector<Ctf3DView_Itf*> views = host->Get3DViews();
    return views.empty() ? nullptr : dynamic_cast<Ctf3DView*>(views.front());
}

// The progress dialog lets the other views paint between two files, each in
// its own context; this one, subscribed after the dialog, makes the view's
// context current again before the loader goes on.
class KeepContextCurrent : public CqvSubscriber {
public:
    explicit KeepContextCurrent(Ctf3DView* view) : view(view) {
        if (view != nullptr) {
            Subscribe(CqvProgressNotifier::kClassId);
            view->MakeCurrent();
        }
    }
    ~KeepContextCurrent() override { UnsubscribeAll(); }
    void Notify(CqvNotifier&) override { view->MakeCurrent(); }

private:
    Ctf3DView* view;
};

// The database's shots in id order.
std::vector<std::int32_t> ShotIds(CqvDatabase* database) {
    std::vector<std::int32_t> ids;
    if (database == nullptr)
        return ids;
    CqvMapIterator<CqvShot*> it = database->GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next())
        ids.push_back(it.GetCurrent()->GetId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

void CtfCommandHandler::LoadImages(LoadImagesRequest request) {
    if (request.paths.empty())
        return;
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    // Case-sensitive by 16-bit units; equal paths keep the caller's order.
    std::stable_sort(request.paths.begin(), request.paths.end());

    auto& progress = static_cast<CqvProgressKernel&>(kernel);
    const auto count = static_cast<std::int32_t>(request.paths.size());
    progress.Start(3 * count, 3, true);
    progress.SetDelayEstimate(true);
    progress.RestartClock();
    // A cancel of an earlier run must not stop this one.
    progress.ClearCancel();

    auto dialog = std::make_unique<CtfProgress1BarDlg>(GetFrameWnd());
    dialog->SetShowFirstBar(false);
    dialog->SetTitle(tfFormatMessage(kMsgLoadImages));
    CqvStatusNotifier status;
    status.SetTitle(tfFormatMessage(kMsgLoadingImages));
    status.ClearMessage();
    CqvPublisher::Publish(status);
    dialog->ShowNow();

    const std::vector<std::int32_t> before = ShotIds(kernel.CqvKernel::GetDatabase());
    KeepContextCurrent context(FirstView());
    kernel.CtfkTessaformKernel::LoadImages(request.paths, request.imageOption, nullptr, request.cameraDevice,
                                           request.deviceName, request.fieldOfView);
    dialog->Close();
    m_loadedShots.clear();
    for (std::int32_t id : ShotIds(kernel.CqvKernel::GetDatabase()))
        if (!std::binary_search(before.begin(), before.end(), id))
            m_loadedShots.push_back(id);
}

bool CtfCommandHandler::RunLoadImagesWizard() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return false;
    HandlerShell shell(*this);
    return CtfLoadImageWizard::RunLoadImagesWizard(doc->GetKernel(), shell, dynamic_cast<CpfWnd*>(this));
}

void CtfCommandHandler::RunLoadImagesCommand() {
    while (RunLoadImagesWizard()) {
    }
    FocusActiveView();
}

void CtfCommandHandler::ShowShotsInViews() {
    CtfDoc* doc = GetDocument();
    CgdSplitter* splitter = GetSplitter();
    if (doc == nullptr || splitter == nullptr)
        return;
    CqvDatabase* database = doc->GetKernel().CqvKernel::GetDatabase();
    if (database == nullptr)
        return;
    const std::vector<std::int32_t> all = ShotIds(database);
    if (all.size() < 2)
        splitter->ShowSinglePane();
    else if (all.size() == 2)
        splitter->ShowSideBySide();
    else
        splitter->ShowFourPanes();

    // The new photographs first, then the others: one shot per view of the
    // arrangement now shown, a view of another kind using up its shot.
    std::vector<std::int32_t> order;
    for (std::int32_t id : m_loadedShots)
        if (std::binary_search(all.begin(), all.end(), id))
            order.push_back(id);
    for (std::int32_t id : all)
        if (std::find(order.begin(), order.end(), id) == order.end())
            order.push_back(id);
    m_loadedShots.clear();
    std::vector<CqvView*> views;
    splitter->GetVisibleViews(views);
    for (std::size_t i = 0; i < views.size() && i < order.size(); ++i) {
        auto* view = dynamic_cast<Ctf3DView*>(views[i]);
        if (view == nullptr)
            continue;
        CsgCamera* camera = FindShotCamera(order[i], database);
        if (camera == nullptr || view->GetCamera() == nullptr)
            continue;
        view->LookThrough(camera);
        view->LockView();
        view->RedrawNow(nullptr);
    }
}

void CtfCommandHandler::FocusActiveView() {
    if (auto* view = dynamic_cast<Ctf3DView*>(GetActive3DView())) {
        view->SetFocus();
        CpfQtBackend::GetInstance().Sync();
    }
}
