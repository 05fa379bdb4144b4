#include "toolkit/core/CqvDragEvent.h"

CqvDragEvent::~CqvDragEvent() = default;
