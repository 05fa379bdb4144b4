/*
 * Defines the locator's destructor; its data are plain public members.
 */
#include "database/shots/CqvLocator.h"

CqvLocator::~CqvLocator() = default;
