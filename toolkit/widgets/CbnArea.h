// What the window layer asks of a window's drawing area, whether it draws in
// two dimensions or with OpenGL: attach to a window, follow its size, paint
// with the tools that draw in it, repaint, detach.
#pragma once

#include "foundation/geometry/CqvRect.h"

#include <set>

class CpfWnd;
class CqvTool;

class CbnArea {
public:
    // The tools whose feedback a paint draws, each once.
    using ToolSet = std::set<CqvTool*>;

    virtual ~CbnArea();
    virtual bool Attach(CpfWnd* device) = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void Paint(const CqvRect& rect, const ToolSet& tools) = 0;
    virtual void Repaint(const CqvRect& rect) = 0;
    virtual void Detach() = 0;

    // Set once the area has been detached; the area reads it back.
    unsigned char detached = 0;
};
