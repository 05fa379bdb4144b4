#include "kernel/CqvActionHandler.h"

CqvActionHandler::~CqvActionHandler() = default;
