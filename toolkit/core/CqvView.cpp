#include "toolkit/CqvView.h"

CqvView::~CqvView() = default;
