/*
 * Defines the abstract contour's virtual destructor, which every derived contour's destruction
 * runs through.
 */
#include "database/contours/CqvContour.h"

CqvContour::~CqvContour() = default;
