// Published when loading several photographs stopped on a failure, so that
// the shot strip drops what it showed of them. The codes name what was
// dropped; the application kernel's own loads leave the set empty, since
// they undo every shot of the stopped group.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>
#include <set>

class CtfkLoadAbortedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 0;
    static constexpr std::int32_t kSubId = 0;

    CtfkLoadAbortedNotifier() : CqvNotifier(kClassId, kSubId) {}

    const std::set<std::int32_t>& GetCodes() const { return m_codes; }
    void AddCode(std::int32_t code) { m_codes.insert(code); }

private:
    std::set<std::int32_t> m_codes;
};
