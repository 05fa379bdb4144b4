/*
 * Gives the chooser's virtual destructor its one out-of-line definition.
 */
#include "toolkit/controls/CbnIconChooser.h"

CbnIconChooser::~CbnIconChooser() = default;
