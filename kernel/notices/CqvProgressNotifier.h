// Asks the progress displays whether a long operation may go on: published
// with the answer true, and a display whose user pressed cancel sets it false
// before Publish returns.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvProgressNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000005;
    static constexpr std::int32_t kSubId = 0;

    CqvProgressNotifier() : CqvNotifier(kClassId, kSubId) {}
    ~CqvProgressNotifier() override;

    bool GetContinue() const { return m_continue; }
    void SetContinue(bool goOn) { m_continue = goOn; }

private:
    bool m_continue = true;
};
