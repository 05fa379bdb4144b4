#include "toolkit/CqvPageContainer.h"

CqvPageContainer::~CqvPageContainer() = default;
