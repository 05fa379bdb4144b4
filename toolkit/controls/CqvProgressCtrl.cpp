/*
 * Anchors the abstract progress bar by defining its virtual destructor.
 */
#include "toolkit/controls/CqvProgressCtrl.h"

CqvProgressCtrl::~CqvProgressCtrl() = default;
