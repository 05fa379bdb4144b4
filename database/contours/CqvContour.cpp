#include "database/CqvContour.h"

CqvContour::~CqvContour() = default;
