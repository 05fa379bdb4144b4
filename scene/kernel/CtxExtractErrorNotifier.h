// A texture extraction that could not start; code 9: no shot was chosen.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CtxExtractErrorNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 15000000;
    static constexpr std::int32_t kSubId = 15000002;

    explicit CtxExtractErrorNotifier(std::int32_t errorCode)
        : CqvNotifier(kClassId, kSubId), m_errorCode(errorCode) {}

    std::int32_t GetErrorCode() const { return m_errorCode; }

private:
    std::int32_t m_errorCode;
};
