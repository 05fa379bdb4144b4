/*
 * Fills the full-screen tool bar with its one button when the window is created. OnCreated lets
 * the base class go first, then sets the button size, then adds the button, whose pressed state
 * reuses the normal picture.
 */
#include "toolkit/toolbars/CgdFullScreenToolBarCtrl.h"

#include "toolkit/drawing/CqvBitmapInfo.h"

#include "platform/win/CpfClassRegistry.h"

namespace {

const bool g_registered =
    CpfClassRegistry<CgdWidget>::GetInstance().Register<CgdFullScreenToolBarCtrl>("CgdFullScreenToolBarCtrl");

// Image 7 of strips of 24-pixel images, each with its alpha mask.
constexpr int kImageWidth = 24;
constexpr int kImage = 7;

} // namespace

CgdFullScreenToolBarCtrl::CgdFullScreenToolBarCtrl() {
    (void)g_registered;
}

CgdFullScreenToolBarCtrl::~CgdFullScreenToolBarCtrl() {
    Detach();
}

void CgdFullScreenToolBarCtrl::OnCreated() {
    CgdToolBarCtrl::OnCreated();
    // Leaves four spare pixels in each direction around a 24-pixel picture.
    SetButtonSize(CqvSize(28, 28));
    const CqvBitmapInfo normal(10043, kImageWidth, kImage, 10036);
    const CqvBitmapInfo disabled(10038, kImageWidth, kImage, 10041);
    const CqvBitmapInfo hot(10040, kImageWidth, kImage, 10042);
    AddBitmapButton(kFullScreenCommand, normal, disabled, hot, normal, CqvString(), kFullScreenMessage);
}
