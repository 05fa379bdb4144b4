#include "database/CqvLocator.h"

CqvLocator::~CqvLocator() = default;
