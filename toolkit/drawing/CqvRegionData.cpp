#include "toolkit/CqvRegionData.h"

#include <QRegion>

CqvRegionData::~CqvRegionData() {
    delete handle;
}
