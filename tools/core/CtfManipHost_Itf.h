// What the tool controller and the scene manipulators reach of the program
// beyond the tool host (which gives them the scene kernel for their undoable
// commands): the application scene's manipulators, whether a main window is
// there, and the document's tool-choice values. The application installs one
// (CtfInstallManipHost); without one the free functions do nothing.
#pragma once

#include <cstdint>

class CtfSceneManipulators;

class CtfManipHost_Itf {
public:
    virtual ~CtfManipHost_Itf() = default;

    // The manipulators of the document's scene; null before it is built.
    virtual CtfSceneManipulators* GetSceneManipulators() = 0;
    virtual bool HasMainWindow() = 0;
    // Writes a tool choice of the document (8000057 modelling, 8000061
    // calibration) and sends its data-changed notice with every aspect.
    virtual void SetToolChoice(std::int32_t dataId, std::int32_t value) = 0;
};

// Not owned; null uninstalls. Answers the host installed before.
CtfManipHost_Itf* CtfInstallManipHost(CtfManipHost_Itf* host);
CtfManipHost_Itf* CtfGetManipHost();

CtfSceneManipulators* GetSceneManipulators();
bool HasMainWindow();
void SetToolChoice(std::int32_t dataId, std::int32_t value);
// The scene kernel's data-changed notice, when there is a kernel.
void NotifySceneDataChanged(std::int32_t dataId, std::uint32_t mask);
