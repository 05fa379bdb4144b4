// The output of a sun study: a movie of the sun's course over a period,
// with its frequency and duration.
#pragma once

#include "zur/records/CCompressionSettings.h"
#include "zur/base/CPlxDateTime.h"
#include "zur/records/CPlxRenderSettings.h"
#include "zur/base/zurReserved.h"

namespace AvZur {

// The setter and getter below use plain int, so a value outside this list can be stored too.
enum EFrequencyType { eOneImage = 0, eDaily = 1, eYearly = 2 };
enum EFrequencyUnit { eFrameRate = 0, eMinutes = 1, eHours = 2, eDays = 3, eMonths = 4 };

// Holds both settings parts and both times as members. The getters return their addresses, so
// changes made through the writable ones take effect at once, and the pointers end with the
// object.
class CSunStudyOutput {
public:
    explicit CSunStudyOutput(CPlxMgr* manager);
    CSunStudyOutput(const CSunStudyOutput&) = delete;
    CSunStudyOutput& operator=(const CSunStudyOutput&) = delete;

    virtual const CPlxRenderSettings* getRenderSettings() const { return &m_render; }
    virtual CPlxRenderSettings* getRenderSettings() { return &m_render; }
    virtual const CCompressionSettings* getCompressionSettings() const { return &m_compression; }
    virtual CCompressionSettings* getCompressionSettings() { return &m_compression; }
    virtual int getFrequencyType() { return m_frequencyType; }
    virtual void setFrequencyType(int value) { m_frequencyType = value; }
    virtual int getFrequencyUnit() { return m_frequencyUnit; }
    virtual void setFrequencyUnit(int value) { m_frequencyUnit = value; }
    // Converts the stored int back to double, so after setFrequencyValue(2.9) this returns 2.0,
    // and after -2.9 it returns -2.0.
    virtual double getFrequencyValue() { return m_frequencyValue; }
    // Stored as a whole number cut toward zero, kept within 32 bits (not a
    // number gives 0).
    virtual void setFrequencyValue(double value);
    virtual double getMovieDuration() { return m_movieDuration; }
    // Stored without a range check, so zero and negative durations are kept.
    virtual void setMovieDuration(double value) { m_movieDuration = value; }
    virtual const CPlxDateTime* getStartTime() const { return &m_startTime; }
    // The period is changed through this pointer and the one from getEndTime; no setter here
    // replaces a time or compares start with end.
    virtual CPlxDateTime* getStartTime() { return &m_startTime; }
    virtual const CPlxDateTime* getEndTime() const { return &m_endTime; }
    virtual CPlxDateTime* getEndTime() { return &m_endTime; }
    virtual bool isAllRange() { return m_allRange; }
    // Sets just the flag; m_startTime and m_endTime keep their values and are still there when it
    // is cleared.
    virtual void setAllRange(bool value) { m_allRange = value; }
    AVZUR_RESERVED_SLOTS

private:
    CPlxRenderSettings m_render;
    CCompressionSettings m_compression;
    // The same pointer that m_render was given; this class doesn't delete it.
    CPlxMgr* m_manager;
    int m_frequencyType = eDaily;
    int m_frequencyUnit = eMinutes;
    int m_frequencyValue = 0;
    double m_movieDuration = 15.0;
    CPlxDateTime m_startTime{1, 1, 10, 0};
    CPlxDateTime m_endTime{31, 12, 15, 0};
    bool m_allRange = false;
};

using CPlxHeliodonOptions = CSunStudyOutput;

} // namespace AvZur
