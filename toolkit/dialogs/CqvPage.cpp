#include "toolkit/CqvPage.h"

CqvPage::~CqvPage() = default;
