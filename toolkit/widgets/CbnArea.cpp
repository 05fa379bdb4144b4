/*
 * Gives the abstract area interface its out-of-line virtual destructor.
 */
#include "toolkit/widgets/CbnArea.h"

CbnArea::~CbnArea() = default;
