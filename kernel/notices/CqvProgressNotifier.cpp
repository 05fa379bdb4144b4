#include "kernel/CqvProgressNotifier.h"

CqvProgressNotifier::~CqvProgressNotifier() = default;
