#include "tools/Ctf3DView_Itf.h"

#include "tools/CtfTool.h"

Ctf3DView_Itf::~Ctf3DView_Itf() {
    CtfTool::ForgetZoomView(this);
}
