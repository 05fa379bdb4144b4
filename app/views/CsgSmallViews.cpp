/*
 * Finds the picture for a property-page thumbnail and keeps its refreshes in step with the control
 * it is bound to. GetDefaultImage resolves the bound id to a path through the open document, then
 * hands it to Load, which keeps one bitmap per view. Refresh lets CgdPicture take the new value
 * first and then applies visibility.
 */
#include "app/views/CsgSmallViews.h"

#include "kernel/data/CqvDataControl.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/tfToolHost.h"

namespace {

// Null when there is no tool host; the callers turn that into an empty path, which Load answers
// with no bitmap.
CqvDatabase* Database() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    return host != nullptr ? host->GetDatabase() : nullptr;
}

// The bitmap of the file, loaded again only when the file changed.
CqvBitmap* Load(const CqvString& path, std::unique_ptr<CqvBitmap>& bitmap, CqvString& loaded) {
    if (path.IsEmpty()) {
        bitmap.reset();
        loaded = CqvString();
        return nullptr;
    }
    // Only the path is compared, so an unchanged path returns the bitmap already held. The view's
    // unique_ptr owns the result; loading another path or an empty one destroys it.
    if (!bitmap || !(loaded == path)) {
        bitmap = std::make_unique<CqvBitmap>(path);
        loaded = path;
    }
    return bitmap.get();
}

// The picture takes the value; the view also follows the visible answer.
template <class View> void FollowAspects(View& view, std::uint32_t mask) {
    CqvDataControl* control = view.GetCurrentControl();
    if (control != nullptr && (mask & CqvDataControl::kAspectVisible) && control->HasVisible())
        view.SetVisible(control->IsVisible());
}

} // namespace

void CsgShotSmallView::Refresh(std::uint32_t mask) {
    CgdPicture::Refresh(mask);
    FollowAspects(*this, mask);
}

void CsgTextureMaterialSmallView::Refresh(std::uint32_t mask) {
    CgdPicture::Refresh(mask);
    FollowAspects(*this, mask);
}

CqvString CsgShotSmallView::GetImagePath() const {
    CqvDatabase* db = Database();
    CqvShot* shot = db != nullptr && GetValue() != -1 ? db->GetShot(GetValue()) : nullptr;
    return shot != nullptr ? shot->GetImagePath() : CqvString();
}

CqvBitmap* CsgShotSmallView::GetDefaultImage() const {
    return Load(GetImagePath(), m_bitmap, m_loaded);
}

CqvString CsgTextureMaterialSmallView::GetImagePath() const {
    CqvDatabase* db = Database();
    // The casts narrow step by step: an entity that is no texturable material, or a texture not
    // read from a file, ends as an empty path.
    auto* material = db != nullptr && GetValue() != -1
                         ? dynamic_cast<CsgTexturableColorMaterial*>(db->GetEntity(GetValue()))
                         : nullptr;
    auto* texture =
        material != nullptr ? dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture()) : nullptr;
    return texture != nullptr ? texture->GetPath() : CqvString();
}

CqvBitmap* CsgTextureMaterialSmallView::GetDefaultImage() const {
    return Load(GetImagePath(), m_bitmap, m_loaded);
}
