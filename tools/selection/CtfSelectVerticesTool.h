// The vertices sub-tool of the selection tool: the common click and
// rectangle selection over mesh vertices.
#pragma once

#include "tools/selection/CtfSelectComponentTool.h"

class CtfSelectVerticesTool : public CtfSelectComponentTool {
public:
    CtfSelectVerticesTool() : CtfSelectComponentTool(kVertices) {}
    const char* GetClassName() const override { return "CtfSelectVerticesTool"; }
};
