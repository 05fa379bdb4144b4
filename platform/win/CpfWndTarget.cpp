/*
 * Defines the virtual destructor, through which targets can be deleted as CpfWndTarget.
 */
#include "platform/win/CpfWndTarget.h"

CpfWndTarget::~CpfWndTarget() = default;
