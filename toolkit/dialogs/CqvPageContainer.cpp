/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "toolkit/dialogs/CqvPageContainer.h"

CqvPageContainer::~CqvPageContainer() = default;
