// The progress of the long operation under way: an outer count for the whole
// operation and an inner one for its current step, their percentages, the
// elapsed and the estimated remaining time, all served as data ids so that
// progress bars and labels refresh themselves on each change. The operation
// asks IsContinuing whether to go on; a progress display that the user asked
// to cancel answers no.
#pragma once

#include "foundation/core/CqvStopwatch.h"
#include "kernel/kernels/CqvSubKernel.h"

#include <cstdint>
#include <vector>

class CqvProgressKernel : public CqvSubKernel {
public:
    // Value ids; every change is announced with the mask 31.
    static constexpr std::int32_t kInnerTotalId = 3000003;
    static constexpr std::int32_t kInnerDoneId = 3000004;
    static constexpr std::int32_t kInnerPercentId = 3000005;
    static constexpr std::int32_t kOuterTotalId = 3000006;
    static constexpr std::int32_t kOuterDoneId = 3000007;
    static constexpr std::int32_t kOuterPercentId = 3000008;
    static constexpr std::int32_t kElapsedId = 3000009;
    static constexpr std::int32_t kRemainingId = 3000010;
    static constexpr std::int32_t kStepStartId = 3000011;

    CqvProgressKernel();
    ~CqvProgressKernel() override;

    void RegisterIds() override;
    // The values are read-only: SetValue keeps the base's nothing.
    void GetValue(CqvDataControl& request) override;

    void Reset();
    void ClearCancel() { m_continue = true; }
    // Counters, step target, chunks and remainders to 0, the step list emptied.
    void ClearCounters();
    void ClearInner();
    void Start(std::int32_t innerTotal, std::int32_t outerTotal, bool stepMode);
    // Steps of the given sizes; one size is Start(s, s, stepMode), none only resets.
    void StartSteps(const std::vector<std::int32_t>& sizes, bool stepMode);
    void SetInnerTotal(std::int32_t total, std::int32_t unused = 0);
    // n units of work done.
    void Advance(std::int32_t n);
    // Step k begins.
    void NextStep(std::int32_t k);
    // In step mode, the outer count moves on to where the current step ends.
    void FinishStep();
    // Asks the displays while nobody has cancelled; false stays until Reset.
    bool IsContinuing();
    // Milliseconds, -1 when there is no estimate yet. The estimate only falls,
    // unless a new one is half again as long as a stored one above ten seconds.
    double GetRemainingTime();
    void RestartClock();

    // Each answers the former value.
    bool SetShowCounts(bool show);
    bool SetHoldBelow100(bool hold);
    bool SetDelayEstimate(bool delay);

    std::int32_t GetInnerTotal() const { return m_innerTotal; }
    std::int32_t GetInnerDone() const { return m_innerDone; }
    std::int32_t GetInnerPercent() const { return m_innerPercent; }
    std::int32_t GetOuterTotal() const { return m_outerTotal; }
    std::int32_t GetOuterDone() const { return m_outerDone; }
    std::int32_t GetOuterPercent() const { return m_outerPercent; }
    double GetStepStartTime() const { return m_stepStartTime; }

protected:
    // The stopwatch's accumulated and running milliseconds; a seam for tests.
    virtual double GetElapsedMilliseconds() const;

private:
    void Announce(std::int32_t id);
    // The totals and percents of a start, and the counts when they are shown.
    void AnnounceStart();
    // Counts n more units of one level into its percent; true when the
    // percent is to be announced.
    bool CountPercent(std::int32_t done, std::int32_t total, std::int32_t chunk, std::int32_t& remainder,
                      std::int32_t& percent, std::int32_t n) const;

    std::vector<std::int32_t> m_steps;
    std::size_t m_stepCursor = 0;
    std::int32_t m_innerTotal = 0;
    std::int32_t m_innerDone = 0;
    std::int32_t m_innerPercent = 0;
    std::int32_t m_outerTotal = 0;
    std::int32_t m_outerDone = 0;
    std::int32_t m_outerPercent = 0;
    std::int32_t m_stepTarget = 0;
    bool m_stepMode = false;
    std::int32_t m_innerChunk = 0;
    std::int32_t m_innerRemainder = 0;
    std::int32_t m_outerChunk = 0;
    std::int32_t m_outerRemainder = 0;
    bool m_showCounts = false;
    bool m_holdBelow100 = true;
    CqvStopwatch m_stopwatch;
    double m_stepStartTime = 0.0;
    double m_remainingEstimate = 1e50;
    bool m_delayEstimate = false;
    bool m_continue = true;
};
