// The shared data of region handles: the platform region and the flag that
// makes an empty shape stand for "no limit".
#pragma once

#include "foundation/core/CqvSharedObject.h"

class QRegion;

class CqvRegionData : public CqvSharedObject {
public:
    CqvRegionData(bool unbounded, QRegion* handle) : unbounded(unbounded), handle(handle) {}
    ~CqvRegionData() override;
    CqvRegionData(const CqvRegionData&) = delete;
    CqvRegionData& operator=(const CqvRegionData&) = delete;

    unsigned char unbounded = 0;
    QRegion* handle = nullptr; // owned
};
