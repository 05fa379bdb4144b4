// The off-screen context of a double-buffered paint: drawing goes to a bitmap
// of the painted rectangle in the target's logical coordinates, and the
// destructor copies the picture to the same place of the target. A printing
// target gets no copy: the context draws straight on it.
#pragma once

#include "foundation/geometry/CqvRect.h"

#include <memory>

class CpfDC;

class CqvMemDC {
public:
    CqvMemDC(CpfDC* target, const CqvRect& rect);
    ~CqvMemDC();
    CqvMemDC(const CqvMemDC&) = delete;
    CqvMemDC& operator=(const CqvMemDC&) = delete;

    // The context to draw on; null when the off-screen bitmap could not be made.
    CpfDC* GetDC() const { return dc.get(); }
    bool IsMemory() const { return isMemory; }
    const CqvRect& GetRect() const { return rect; }

private:
    std::unique_ptr<CpfDC> dc;
    CpfDC* target;
    CqvRect rect;
    bool isMemory = false;
};
