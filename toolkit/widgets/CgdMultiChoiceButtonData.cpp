#include "toolkit/widgets/CgdMultiChoiceButtonData.h"

CgdMultiChoiceButtonData::~CgdMultiChoiceButtonData() = default;
