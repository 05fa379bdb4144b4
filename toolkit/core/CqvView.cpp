/*
 * Defines the view's destructor out of line, with default behaviour.
 */
#include "toolkit/core/CqvView.h"

CqvView::~CqvView() = default;
