// A pane of the main frame: the document's 3D view as the frame holds it.
#pragma once

#include "app/views/Ctf3DView.h"

class CtfView : public Ctf3DView {};
