/*
 * Defines the hot spot's destructor; its strings are released as members.
 */
#include "database/contours/CqvHotSpot.h"

CqvHotSpot::~CqvHotSpot() = default;
