// A day of the year and a time of day (no year, no seconds).
#pragma once

#include "zur/base/zurClamp.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxDateTime {
public:
    CPlxDateTime() = default;
    // Stored as given; only the setters keep the ranges.
    CPlxDateTime(int day, int month, int hour, int minute) : m_day(day), m_month(month), m_hour(hour), m_minute(minute)
    {
    }

    // Each setter keeps its range and answers true when the value was inside.
    virtual int GetMonth() { return m_month; }
    virtual bool SetMonth(int month) { return Store(1, month, 12, m_month); }
    virtual int GetDay() { return m_day; }
    // 1 to 31 whatever the month.
    virtual bool SetDay(int day) { return Store(1, day, 31, m_day); }
    virtual int GetHour() { return m_hour; }
    virtual bool SetHour(int hour) { return Store(0, hour, 23, m_hour); }
    virtual int GetMinute() { return m_minute; }
    virtual bool SetMinute(int minute) { return Store(0, minute, 59, m_minute); }
    AVZUR_RESERVED_SLOTS

private:
    static bool Store(int low, int value, int high, int& field)
    {
        const bool kept = clampInt(low, value, high);
        field = value;
        return kept;
    }

    int m_day = 1;
    int m_month = 1;
    int m_hour = 0;
    int m_minute = 0;
};

} // namespace AvZur
