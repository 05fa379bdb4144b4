#include "kernel/CqvNotifier.h"

CqvNotifier::~CqvNotifier() = default;
