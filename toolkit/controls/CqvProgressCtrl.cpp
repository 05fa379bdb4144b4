#include "toolkit/CqvProgressCtrl.h"

CqvProgressCtrl::~CqvProgressCtrl() = default;
