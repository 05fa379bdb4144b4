// Published after the orientation of shots changed: the code each shot had
// before, and the new code, which the shots already hold.
#pragma once

#include "kernel/notices/CqvShotNotifier.h"

#include <map>

class CqvShotTransformationChangeNotifier : public CqvShotNotifier {
public:
    static constexpr std::int32_t kSubId = 8;

    explicit CqvShotTransformationChangeNotifier(std::int32_t newCode = 0)
        : CqvShotNotifier(kSubId), m_newCode(newCode) {}

    void AddShot(std::int32_t shotId, std::int32_t previousCode) {
        AddId(shotId);
        m_previousCodes[shotId] = previousCode;
    }
    // 0 for a shot the notifier does not carry.
    std::int32_t GetPreviousCode(std::int32_t shotId) const {
        const auto it = m_previousCodes.find(shotId);
        return it == m_previousCodes.end() ? 0 : it->second;
    }
    const std::map<std::int32_t, std::int32_t>& GetPreviousCodes() const { return m_previousCodes; }
    std::int32_t GetNewCode() const { return m_newCode; }
    void SetNewCode(std::int32_t code) { m_newCode = code; }

private:
    std::map<std::int32_t, std::int32_t> m_previousCodes;
    std::int32_t m_newCode;
};
