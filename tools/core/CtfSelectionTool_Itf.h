// What the tool controller and the manipulators ask of the default
// selection tool: its option value, and whether a manipulator handle is
// held (it then leaves the press alone). The selection tool implements it.
#pragma once

#include <cstdint>

class CtfSelectionTool_Itf {
public:
    virtual ~CtfSelectionTool_Itf() = default;
    virtual void SetSelectionOption(std::int32_t value) = 0;
    virtual void SetManipulatorDragging(bool dragging) = 0;
};
