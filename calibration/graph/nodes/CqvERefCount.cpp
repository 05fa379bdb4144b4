/*
 * Lets a heap-allocated object delete itself once it has no fathers.
 */
#include "calibration/graph/nodes/CqvERefCount.h"

void CqvERefCount::ReleaseIfUnreferenced() {
    if (HasNoFathers())
        delete this;
}
