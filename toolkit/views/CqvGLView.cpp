#include "toolkit/CqvGLView.h"

CqvGLView::~CqvGLView() = default;
