// The mark of a view that draws with OpenGL: it adds nothing, so that such
// views can be told apart by their type.
#pragma once

class CqvGLView {
public:
    virtual ~CqvGLView();
};
