/*
 * Defines the interface's only non-pure virtual method, its destructor, out of line.
 */
#include "kernel/data/CqvProjectFiles_Itf.h"

CqvProjectFiles_Itf::~CqvProjectFiles_Itf() = default;
