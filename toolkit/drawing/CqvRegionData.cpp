/*
 * Deletes the owned platform region together with the shared data.
 */
#include "toolkit/drawing/CqvRegionData.h"

#include <QRegion>

CqvRegionData::~CqvRegionData() {
    delete handle;
}
