// Tells the active tool that its settings changed: 0 when a property of its
// record changed, 1 and 2 for the two requests of the integration panel. The
// tool controller subscribes to it and hands it to the active tool.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CtfkUpdateToolNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 8000000;
    static constexpr std::int32_t kSubId = 1;

    static constexpr std::int32_t kPropertiesChanged = 0;

    explicit CtfkUpdateToolNotifier(std::int32_t value) : CqvNotifier(kClassId, kSubId), m_value(value) {}

    std::int32_t GetValue() const { return m_value; }

private:
    std::int32_t m_value;
};
