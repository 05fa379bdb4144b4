#include "database/CqvElementNamed.h"

CqvElementNamed::~CqvElementNamed() = default;
