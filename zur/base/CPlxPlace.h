// The geographic place of the sun settings; stored as given.
#pragma once

#include "zur/base/zurReserved.h"

namespace AvZur {

// The setters neither convert nor limit their values, so a getter returns exactly what was last
// set, and 0 or false before that.
class CPlxPlace {
public:
    virtual int getLongitude() { return m_longitude; }
    virtual void setLongitude(int value) { m_longitude = value; }
    virtual int getLatitude() { return m_latitude; }
    virtual void setLatitude(int value) { m_latitude = value; }
    virtual int getTimeZone() { return m_timeZone; }
    virtual void setTimeZone(int value) { m_timeZone = value; }
    virtual bool getDaylight() { return m_daylight; }
    virtual void setDaylight(bool value) { m_daylight = value; }
    // These stay behind the other virtual methods; a method inserted earlier would shift the slots
    // that clients call by position.
    AVZUR_RESERVED_SLOTS

private:
    int m_longitude = 0;
    int m_latitude = 0;
    int m_timeZone = 0;
    bool m_daylight = false;
};

} // namespace AvZur
