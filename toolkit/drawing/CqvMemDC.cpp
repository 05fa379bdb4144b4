#include "toolkit/drawing/CqvMemDC.h"

#include "platform/gfx/CpfDC.h"
#include "platform/gfx/pfRop.h"

#include <cstdint>

namespace {

// Past this many pixels the off-screen bitmap is not even tried.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

} // namespace

CqvMemDC::CqvMemDC(CpfDC* target, const CqvRect& rect) : target(target), rect(rect) {
    if (!target)
        return;
    if (target->IsPrinter()) {
        // The printer's own surface, with its origin and clip.
        dc = std::make_unique<CpfDC>(target->GetImage(), true);
        dc->SetViewportOrg(target->GetViewportOrg());
        if (target->HasClip())
            dc->SelectClip(&target->GetClip());
        return;
    }
    const int w = rect.Width(), h = rect.Height();
    if (w <= 0 || h <= 0 || std::int64_t{w} * h > kMaxPixels)
        return;
    auto memory = std::make_unique<CpfDC>(w, h);
    if (!memory->GetImage() || memory->GetImage()->isNull())
        return;
    // Logical coordinates stay those of the target.
    memory->SetViewportOrg(QPoint(-rect.left, -rect.top));
    dc = std::move(memory);
    isMemory = true;
}

CqvMemDC::~CqvMemDC() {
    if (isMemory && dc && target) {
        const CpfPixelRows rows = CpfPixelRows::FromImage(*dc->GetImage());
        target->BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), rows, 0, 0, SRCCOPY);
    }
}
