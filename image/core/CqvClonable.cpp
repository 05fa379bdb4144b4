#include "image/CqvClonable.h"

CqvClonable::~CqvClonable() = default;
