#include "kernel/CqvProjectFiles_Itf.h"

CqvProjectFiles_Itf::~CqvProjectFiles_Itf() = default;
