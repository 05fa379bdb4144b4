/*
 * Stores the duration and image count of a sequence. With a manager, reached through the owner
 * list, a negative value is clamped and the manager warned; without one the value is stored
 * unchecked.
 */
#include "zur/records/CAnimationSequence.h"

#include "zur/base/WarnOwner.h"

namespace AvZur {

bool CAnimationSequence::setDuration(double value)
{
    CPlxMgr* manager = Manager();
    // The second argument turns the check off when there is no manager to warn.
    const bool kept = clampNonNegativeReal(value, !manager);
    m_duration = value;
    if (!kept)
        WarnClipped(manager, "setDuration");
    return kept;
}

bool CAnimationSequence::setNbXImage(int value)
{
    CPlxMgr* manager = Manager();
    const bool kept = clampNonNegativeInt(value, !manager);
    m_images = value;
    if (!kept)
        WarnClipped(manager, "setNbXImage");
    return kept;
}

} // namespace AvZur
