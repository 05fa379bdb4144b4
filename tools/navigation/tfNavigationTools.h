// Registers the camera navigation tools (image pan, pan, orbit, roll, dolly,
// zoom, snap orbit) and the bookmark tool by class name, for the tool
// controller and the camera gizmo to make. The program calls it before it
// makes its first controller; a name registered before keeps its factory.
#pragma once

void CtfRegisterNavigationTools();
