#include "calibration/graph/CqvERefCount.h"

void CqvERefCount::ReleaseIfUnreferenced() {
    if (HasNoFathers())
        delete this;
}
