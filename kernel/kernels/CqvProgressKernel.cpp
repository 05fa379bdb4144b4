#include "kernel/kernels/CqvProgressKernel.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvProgressNotifier.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Counts are 32-bit; a caller's sums saturate rather than wrap.
std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// (done / total) x 100 cut toward zero; 0 for a total of 0 or less.
std::int32_t PercentOf(std::int32_t done, std::int32_t total) {
    if (total <= 0)
        return 0;
    return Saturate(static_cast<std::int64_t>(std::trunc(static_cast<double>(done) / total * 100.0)));
}

} // namespace

CqvProgressKernel::CqvProgressKernel() {
    m_stopwatch.InitFrequency();
    m_stopwatch.Reset();
}

CqvProgressKernel::~CqvProgressKernel() = default;

void CqvProgressKernel::RegisterIds() {
    RegisterIdRanges(3000000, 3000001, 3000002, 3000012, 3000013, 3000014);
}

void CqvProgressKernel::GetValue(CqvDataControl& request) {
    switch (request.GetId()) {
    case kInnerTotalId:
        request.SetInt(m_innerTotal);
        break;
    case kInnerDoneId:
        request.SetInt(m_innerDone);
        break;
    case kInnerPercentId:
        request.SetInt(m_innerPercent);
        break;
    case kOuterTotalId:
        request.SetInt(m_outerTotal);
        break;
    case kOuterDoneId:
        request.SetInt(m_outerDone);
        break;
    case kOuterPercentId:
        request.SetInt(m_outerPercent);
        break;
    case kElapsedId:
        request.SetDouble(GetElapsedMilliseconds());
        break;
    case kRemainingId:
        request.SetDouble(GetRemainingTime());
        break;
    case kStepStartId:
        request.SetDouble(m_stepStartTime);
        break;
    default:
        break;
    }
}

double CqvProgressKernel::GetElapsedMilliseconds() const {
    return m_stopwatch.GetElapsed();
}

void CqvProgressKernel::Announce(std::int32_t id) {
    NotifyDataChanged(id, CqvDataControl::kAspectAll);
}

void CqvProgressKernel::AnnounceStart() {
    Announce(kInnerTotalId);
    Announce(kOuterTotalId);
    Announce(kInnerPercentId);
    Announce(kOuterPercentId);
    if (m_showCounts) {
        Announce(kInnerDoneId);
        Announce(kOuterDoneId);
    }
}

void CqvProgressKernel::Reset() {
    ClearCancel();
    ClearCounters();
}

void CqvProgressKernel::ClearCounters() {
    m_innerTotal = m_innerDone = m_innerPercent = 0;
    m_outerTotal = m_outerDone = m_outerPercent = 0;
    m_stepTarget = 0;
    m_innerChunk = m_innerRemainder = 0;
    m_outerChunk = m_outerRemainder = 0;
    m_steps.clear();
    m_stepCursor = 0;
}

void CqvProgressKernel::ClearInner() {
    m_innerTotal = m_innerDone = m_innerPercent = 0;
    m_innerChunk = m_innerRemainder = 0;
}

void CqvProgressKernel::Start(std::int32_t innerTotal, std::int32_t outerTotal, bool stepMode) {
    Reset();
    m_innerTotal = innerTotal;
    m_innerChunk = innerTotal / 100;
    m_outerTotal = outerTotal;
    m_outerChunk = outerTotal / 100;
    m_stepMode = stepMode;
    AnnounceStart();
}

void CqvProgressKernel::StartSteps(const std::vector<std::int32_t>& sizes, bool stepMode) {
    Reset();
    if (sizes.empty())
        return;
    if (sizes.size() == 1) {
        Start(sizes.front(), sizes.front(), stepMode);
        return;
    }
    m_steps = sizes;
    m_stepCursor = 0;
    std::int64_t sum = 0;
    for (std::int32_t size : sizes)
        sum += size;
    m_outerTotal = Saturate(sum);
    m_outerChunk = m_outerTotal / 100;
    m_stepMode = stepMode;
    AnnounceStart();
}

void CqvProgressKernel::SetInnerTotal(std::int32_t total, std::int32_t) {
    m_innerTotal = total;
    m_innerChunk = total / 100;
    Announce(kInnerTotalId);
    Announce(kInnerPercentId);
    if (m_showCounts)
        Announce(kInnerDoneId);
}

bool CqvProgressKernel::CountPercent(std::int32_t done, std::int32_t total, std::int32_t chunk,
                                     std::int32_t& remainder, std::int32_t& percent, std::int32_t n) const {
    if (chunk >= 1) {
        remainder = Saturate(std::int64_t{remainder} + n);
        if (remainder < chunk)
            return false; // no chunk completed, nothing to announce
        while (remainder >= chunk) {
            remainder -= chunk;
            percent = Saturate(std::int64_t{percent} + 1);
        }
    } else {
        const std::int32_t p = PercentOf(done, total);
        if (p == percent)
            return false;
        percent = p;
    }
    percent = std::min(percent, 100);
    if (percent == 100 && m_holdBelow100)
        percent = 99;
    return true;
}

void CqvProgressKernel::Advance(std::int32_t n) {
    if (m_innerDone >= m_innerTotal)
        return;
    m_innerDone = Saturate(std::int64_t{m_innerDone} + n);
    bool outerMoved = false;
    if (m_outerDone < m_outerTotal) {
        m_outerDone = Saturate(std::int64_t{m_outerDone} + n);
        outerMoved = true;
    }
    if (CountPercent(m_innerDone, m_innerTotal, m_innerChunk, m_innerRemainder, m_innerPercent, n))
        Announce(kInnerPercentId);
    if (outerMoved &&
        CountPercent(m_outerDone, m_outerTotal, m_outerChunk, m_outerRemainder, m_outerPercent, n))
        Announce(kOuterPercentId);
    if (m_showCounts) {
        Announce(kInnerDoneId);
        Announce(kOuterDoneId);
    }
}

void CqvProgressKernel::NextStep(std::int32_t k) {
    m_innerDone = 0;
    m_innerPercent = 0;
    m_innerRemainder = 0;
    m_stepStartTime = GetElapsedMilliseconds();
    if (!m_steps.empty()) {
        // Past the last listed step the target stays where it is.
        if (m_stepCursor < m_steps.size()) {
            m_innerTotal = m_steps[m_stepCursor++];
            m_innerChunk = m_innerTotal / 100;
            m_stepTarget = Saturate(std::int64_t{m_stepTarget} + m_innerTotal);
        }
    } else {
        m_stepTarget = Saturate(std::int64_t{m_innerTotal} * k);
    }
    Announce(kInnerTotalId);
    Announce(kInnerPercentId);
    if (m_showCounts)
        Announce(kInnerDoneId);
}

void CqvProgressKernel::FinishStep() {
    if (!m_stepMode)
        return;
    m_outerDone = std::max(m_outerDone, m_stepTarget);
    // An operation without an outer total stays at 0 percent.
    const std::int32_t p = PercentOf(m_outerDone, m_outerTotal);
    if (p != m_outerPercent) {
        m_outerPercent = p;
        if (m_outerChunk != 0)
            m_outerRemainder = m_outerDone % m_outerChunk;
        Announce(kOuterPercentId);
    }
    if (m_showCounts)
        Announce(kOuterDoneId);
}

bool CqvProgressKernel::IsContinuing() {
    if (m_continue) {
        CqvProgressNotifier notifier;
        Publish(notifier);
        m_continue = notifier.GetContinue();
    }
    return m_continue;
}

double CqvProgressKernel::GetRemainingTime() {
    if (m_outerDone < 2 || (m_delayEstimate && m_outerDone < m_innerTotal))
        return -1.0;
    double e = GetElapsedMilliseconds() * (static_cast<double>(m_outerTotal) / m_outerDone - 1.0);
    if (m_outerDone < std::int64_t{2} * m_innerTotal)
        e *= static_cast<double>(1.2f);
    const double stored = m_remainingEstimate;
    if (e < stored || (e > 1.5 * stored && stored > 10000.0)) {
        m_remainingEstimate = e;
        return e;
    }
    return stored;
}

void CqvProgressKernel::RestartClock() {
    m_stopwatch.Stop();
    m_stopwatch.Reset();
    m_stopwatch.Start();
    m_remainingEstimate = 1e50;
}

bool CqvProgressKernel::SetShowCounts(bool show) {
    return std::exchange(m_showCounts, show);
}

bool CqvProgressKernel::SetHoldBelow100(bool hold) {
    return std::exchange(m_holdBelow100, hold);
}

bool CqvProgressKernel::SetDelayEstimate(bool delay) {
    return std::exchange(m_delayEstimate, delay);
}
