#include "kernel/data/CqvData.h"

CqvData::~CqvData() = default;
