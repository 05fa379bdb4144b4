#include "toolkit/CbnArea.h"

CbnArea::~CbnArea() = default;
