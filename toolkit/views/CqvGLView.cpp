/*
 * Gives the class its out-of-line virtual destructor, enough for dynamic_cast.
 */
#include "toolkit/views/CqvGLView.h"

CqvGLView::~CqvGLView() = default;
