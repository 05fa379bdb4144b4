// The tool controller of the document: the framework's dispatcher until the
// application's own controller exists.
#pragma once

#include "toolkit/CqvToolController.h"

using CtfToolController = CqvToolController;
