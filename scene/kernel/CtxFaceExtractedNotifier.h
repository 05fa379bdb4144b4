// Progress of a texture extraction run. A subscriber answers a kind 0 query
// with kind 8 to stop the run.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CtxFaceExtractedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 15000000;
    static constexpr std::int32_t kSubId = 15000001;
    // Marks a field the sender did not set.
    static constexpr std::int32_t kUnset = -4217;

    explicit CtxFaceExtractedNotifier(std::int32_t kind) : CqvNotifier(kClassId, kSubId), m_kind(kind) {}

    std::int32_t m_kind;
    std::int32_t m_patchCount = kUnset;
    std::int32_t m_patchIndex = kUnset;
    CqvString m_text = "k_TxIllegalValue";
    std::int32_t m_faceCount = kUnset;
    std::int32_t m_shotCount = kUnset;
    std::int32_t m_stepCount = kUnset;
};
