// The tool controller of the document: the application's controller, which
// makes the 3D views' tools by class name and routes their events.
#pragma once

#include "tools/manipulators/CtfToolController.h"
