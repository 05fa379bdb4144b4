// Registers the selection tool and the edit locator tool by class name, for
// the tool controller to make. The program calls it before it makes its
// first controller; a name registered before keeps its factory.
#pragma once

void CtfRegisterSelectionTools();
