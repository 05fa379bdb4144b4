/*
 * Answers false for every colour id and leaves the colour untouched.
 */
#include "toolkit/ClfLookAndFeel.h"

ClfLookAndFeel::~ClfLookAndFeel() = default;

bool ClfLookAndFeel::GetColor(int, CqvColor&) const {
    return false;
}
