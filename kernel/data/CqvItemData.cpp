/*
 * Holds the out-of-line destructor, which gives the class's vtable one home.
 */
#include "kernel/data/CqvItemData.h"

CqvItemData::~CqvItemData() = default;
