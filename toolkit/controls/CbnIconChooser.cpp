#include "toolkit/CbnIconChooser.h"

CbnIconChooser::~CbnIconChooser() = default;
