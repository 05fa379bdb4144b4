#include "toolkit/CgdCommandBaseButton.h"

CgdCommandBaseButton::~CgdCommandBaseButton() = default;
