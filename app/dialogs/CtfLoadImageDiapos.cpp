#include "app/dialogs/CtfLoadImageDiapos.h"

#include "app/dialogs/CtfProgress1BarDlg.h"

#include "database/shots/CqvShot.h"
#include "foundation/text/CqvMessageServer.h"
#include "foundation/files/PathUtils.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "toolkit/core/CqvToolEvent.h"

#include <algorithm>

namespace {

CqvString Catalogue(std::int32_t id, const char* fallback) {
    CqvString text = CqvMessageServer::GetInstance().GetMessage(id);
    return text.IsEmpty() ? CqvString(fallback) : text;
}

} // namespace

CtfLoadImageDiapos::CtfLoadImageDiapos(CqvKernel* kernel, CqvPreferences* preferences, CqvProgressKernel* progress)
    : kernel(kernel), preferences(preferences), progress(progress) {}

CtfLoadImageDiapos::~CtfLoadImageDiapos() {
    RemoveAllThumbnails(false);
    for (auto& [id, shot] : store)
        delete shot;
}

CqvShot* CtfLoadImageDiapos::GetShot(std::int32_t shotId) {
    const auto found = store.find(shotId);
    return found == store.end() ? nullptr : found->second;
}

void CtfLoadImageDiapos::GetShotIterator(CqvMapIterator<CqvShot*>& iterator) {
    iterator = CqvMapIterator<CqvShot*>(store);
}

void CtfLoadImageDiapos::ClearSelection(int kind) {
    if (kind == kShotSelection)
        selected.clear();
}

void CtfLoadImageDiapos::AddToSelection(std::int32_t shotId) {
    selected.insert(shotId);
}

bool CtfLoadImageDiapos::IsSelected(std::int32_t shotId) {
    return selected.count(shotId) != 0;
}

void CtfLoadImageDiapos::OnButtonDown(const CqvToolEvent& event) {
    CqvTool::OnButtonDown(event);
    const std::uint32_t flags = event.GetFlags();
    if (!(flags & CqvToolEvent::kLeft))
        return;
    std::vector<std::int32_t> ids;
    const std::int32_t shotId = HitTest(event.GetPosition(), ids);
    if (!(flags & CqvToolEvent::kCtrl)) {
        selected.clear();
        if (shotId > 0)
            selected.insert(shotId);
    } else if (shotId > 0 && !selected.erase(shotId)) {
        selected.insert(shotId);
    }
    Invalidate();
}

std::vector<std::int32_t> CtfLoadImageDiapos::GetIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& [id, shot] : store)
        ids.push_back(id);
    return ids;
}

bool CtfLoadImageDiapos::AddImages(const std::vector<CqvString>& paths) {
    if (paths.empty())
        return true;
    std::vector<CqvString> sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    const int count = static_cast<int>(sorted.size());

    std::unique_ptr<CtfProgress1BarDlg> dialog;
    if (progress) {
        progress->Start(3 * count, 3, true);
        progress->SetDelayEstimate(true);
        progress->RestartClock();
        progress->ClearCancel();
        dialog = std::make_unique<CtfProgress1BarDlg>();
        dialog->SetShowFirstBar(false);
        dialog->SetTitle(Catalogue(8000064, "Load Images"));
        CqvStatusNotifier status;
        status.SetTitle(Catalogue(8000063, "Loading Images to project..."));
        status.ClearMessage();
        CqvPublisher::Publish(status);
        dialog->ShowNow();
    }
    cancelled = false;
    const std::int32_t base = store.empty() ? 0 : store.rbegin()->first;
    bool allTaken = true;
    for (int k = 0; k < count; ++k) {
        if (AddImage(sorted[static_cast<std::size_t>(k)], 0, base + 1 + k) == -1)
            allTaken = false;
        if (progress)
            progress->Advance(3);
    }
    if (dialog)
        dialog->Close();
    return allTaken;
}

std::int32_t CtfLoadImageDiapos::AddImage(const CqvString& path, int fieldMode, std::int32_t id) {
    if (cancelled || store.count(id))
        return -1;
    auto shot = std::make_unique<CqvShot>();
    // The strip's shots never get a database id; the drawing and the layout
    // find each thumbnail by the shot's own id.
    shot->SetId(id);
    shot->SetName(GetFileName(path));
    shot->SetFieldMode(fieldMode);
    // An image that cannot be read is refused: it never sets the size.
    if (!shot->SetImage(path, 0) || shot->GetImageWidth() <= 0 || shot->GetImageHeight() <= 0)
        return -1;
    shot->CreateCameraFrames();
    const bool first = imageWidth == -1 && imageHeight == -1;
    if (!first && (shot->GetImageWidth() != imageWidth || shot->GetImageHeight() != imageHeight))
        return -1;
    if (progress && !progress->IsContinuing()) {
        cancelled = true;
        return -1;
    }
    if (first) {
        imageWidth = shot->GetImageWidth();
        imageHeight = shot->GetImageHeight();
    }
    store[id] = shot.release();
    AddThumbnail(id);
    Invalidate();
    return id;
}

void CtfLoadImageDiapos::RemoveSelectedImages() {
    for (std::int32_t id : selected) {
        const auto found = store.find(id);
        if (found == store.end())
            continue;
        RemoveThumbnail(id);
        delete found->second;
        store.erase(found);
    }
    if (store.empty()) {
        imageWidth = imageHeight = -1;
    } else {
        imageWidth = store.begin()->second->GetImageWidth();
        imageHeight = store.begin()->second->GetImageHeight();
    }
    selected.clear();
    ArrangeThumbnails();
    Invalidate();
}

std::vector<CqvString> CtfLoadImageDiapos::GetImagePaths() const {
    std::vector<CqvString> paths;
    for (const auto& [id, shot] : store)
        paths.push_back(shot->GetImagePath());
    return paths;
}
