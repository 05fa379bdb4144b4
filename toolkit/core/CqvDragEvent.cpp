#include "toolkit/CqvDragEvent.h"

CqvDragEvent::~CqvDragEvent() = default;
