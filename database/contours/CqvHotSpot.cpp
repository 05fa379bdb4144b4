#include "database/CqvHotSpot.h"

CqvHotSpot::~CqvHotSpot() = default;
