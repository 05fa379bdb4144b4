#include "kernel/data/CqvActionHandler.h"

CqvActionHandler::~CqvActionHandler() = default;
