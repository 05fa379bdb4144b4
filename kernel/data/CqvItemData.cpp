#include "kernel/CqvItemData.h"

CqvItemData::~CqvItemData() = default;
