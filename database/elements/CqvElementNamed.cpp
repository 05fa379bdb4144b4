#include "database/elements/CqvElementNamed.h"

CqvElementNamed::~CqvElementNamed() = default;
