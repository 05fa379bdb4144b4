#include "platform/win/CpfDrawnTool.h"

CpfDrawnTool::~CpfDrawnTool() = default;
