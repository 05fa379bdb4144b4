/*
 * Defines the virtual destructor outside the class, anchoring its vtable here.
 */
#include "kernel/data/CqvNotifier.h"

CqvNotifier::~CqvNotifier() = default;
