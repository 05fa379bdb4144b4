#include "toolkit/CgdMultiChoiceButtonData.h"

CgdMultiChoiceButtonData::~CgdMultiChoiceButtonData() = default;
