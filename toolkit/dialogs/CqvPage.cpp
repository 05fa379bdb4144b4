/*
 * Anchors the virtual destructor, and with it the class's virtual table.
 */
#include "toolkit/dialogs/CqvPage.h"

CqvPage::~CqvPage() = default;
