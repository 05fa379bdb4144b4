/*
 * Holds the interface's virtual destructor, defined once, outside the header.
 */
#include "kernel/data/CqvWidgetServer_Itf.h"

CqvWidgetServer_Itf::~CqvWidgetServer_Itf() = default;
