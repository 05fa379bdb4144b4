// Published after an element of the document was given a new name.
#pragma once

#include "kernel/data/CqvNotifier.h"

class CqvElementRenamedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000011;
    static constexpr std::int32_t kSubId = 0;

    explicit CqvElementRenamedNotifier(std::int32_t elementId)
        : CqvNotifier(kClassId, kSubId), m_elementId(elementId) {}

    std::int32_t GetElementId() const { return m_elementId; }

private:
    std::int32_t m_elementId;
};
