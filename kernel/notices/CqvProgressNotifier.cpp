#include "kernel/notices/CqvProgressNotifier.h"

CqvProgressNotifier::~CqvProgressNotifier() = default;
