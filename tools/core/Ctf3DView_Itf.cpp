/*
 * Makes CtfTool drop its pointer to a dying view, which would otherwise dangle.
 */
#include "tools/core/Ctf3DView_Itf.h"

#include "tools/core/CtfTool.h"

Ctf3DView_Itf::~Ctf3DView_Itf() {
    CtfTool::ForgetZoomView(this);
}
