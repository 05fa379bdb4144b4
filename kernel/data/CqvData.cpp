#include "kernel/CqvData.h"

CqvData::~CqvData() = default;
