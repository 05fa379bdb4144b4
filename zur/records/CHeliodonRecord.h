// The sun and sun-study values of an options text, kept in the text's own
// terms until the read is over and the manager copies them into the
// heliodon and the sun-study output.
#pragma once

#include "zur/base/CPlxDateTime.h"
#include "zur/base/CPlxPlace.h"
#include "zur/records/CRenderOutput.h"

namespace AvZur {

class CPlxMgr;

// Adds sun values to a render output. The public fields take whatever is written to them, while
// the private ones go through setters, some of which clamp when there is a manager.
class CHeliodonRecord final : public CRenderOutput {
public:
    // The manager (may be null) receives the clamp warnings.
    explicit CHeliodonRecord(CPlxMgr* manager);

    CPlxDateTime* getDateTime() { return &m_dateTime; }
    CPlxPlace* getPlace() { return &m_place; }
    // The static forms accept a null record and pass the null on, so a caller need not test first.
    static CPlxDateTime* getDateTime(CHeliodonRecord* record) { return record ? record->getDateTime() : nullptr; }
    static CPlxPlace* getPlace(CHeliodonRecord* record) { return record ? record->getPlace() : nullptr; }

    double getSunshine() const { return m_sunshine; }
    void setSunshine(double value);
    double getNorthAngle() const { return m_northAngle; }
    void setNorthAngle(double value);
    double getFilmFrameRate() const { return m_filmFrameRate; }
    void setFilmFrameRate(double value);
    // Skips the clamp and the warning of setFilmFrameRate, so a negative rate stays as it was read
    // even with a manager.
    void setFilmFrameRateAsRead(double value) { m_filmFrameRate = value; }
    int getLegacyCount() const { return m_legacyCount; }
    void setLegacyCount(int value);
    // The index must be 0 to 4. The setters below count from 1, so what setLegacyValue3 stores is
    // read back with index 2.
    int getLegacyValue(int index) const { return m_legacyValues[index]; }
    void setLegacyValue1(int value) { m_legacyValues[0] = value; }
    void setLegacyValue2(int value) { m_legacyValues[1] = value; }
    void setLegacyValue3(int value) { m_legacyValues[2] = value; }
    void setLegacyValue4(int value) { m_legacyValues[3] = value; }
    void setLegacyValue5(int value) { m_legacyValues[4] = value; }

    int getHourStep() const { return hourStep; }
    int getMinuteStep() const { return minuteStep; }
    int getDayStep() const { return dayStep; }
    int getMonthStep() const { return monthStep; }
    int getDailyUnit() const { return dailyUnit; }
    int getYearlyUnit() const { return yearlyUnit; }
    // Reads the second element, which starts at 0; the first, which starts at 6, is reached
    // through the public array.
    int getDurationValue() const { return duration[1]; }
    int getFirstMonth() const { return yearlyPeriod[0]; }
    int getLastMonth() const { return yearlyPeriod[1]; }
    int getFirstDay() const { return yearlyPeriod[2]; }
    int getLastDay() const { return yearlyPeriod[3]; }
    int getStartTime() const { return dailyPeriod[0]; }
    int getEndTime() const { return dailyPeriod[1]; }

    // Written straight by the options reader, as read.
    bool legacyOn = false;
    bool yearly = false;
    bool singleImage = false;
    bool legacyPresent = false;
    int legacyKind = 6;
    int legacyValue = 5;
    int hourStep = 1;
    int minuteStep = 15;
    int dayStep = 1;
    int monthStep = 1;
    int yearlyUnit = 0;
    int dailyUnit = 0;
    int duration[2] = {6, 0};
    // Both months come first, then both days: months 1 to 12 and days 1 to 31. The getters above
    // rely on this order.
    int yearlyPeriod[4] = {1, 12, 1, 31};
    // Start, then end, as getStartTime and getEndTime read them.
    int dailyPeriod[2] = {600, 900};

private:
    // Null turns off the clamps as well as the warnings.
    CPlxMgr* m_manager;
    CPlxDateTime m_dateTime{15, 1, 12, 0};
    // Filled in by the constructor body, which sets its longitude, latitude, time zone and
    // daylight.
    CPlxPlace m_place;
    double m_sunshine = 0.5;
    double m_northAngle = 0.0;
    // Separate from the frame rate in the compression settings; both start at 25.0, but setting
    // one does not change the other.
    double m_filmFrameRate = 25.0;
    int m_legacyCount = 0;
    int m_legacyValues[5] = {};
};

} // namespace AvZur
