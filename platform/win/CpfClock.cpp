#include "platform/win/CpfClock.h"

CpfClock::~CpfClock() = default;
