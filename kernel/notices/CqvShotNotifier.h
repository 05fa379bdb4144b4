// Base of the notifiers the shot kernel publishes (class 4000000): the shots
// concerned, in ascending id order. Header only: the shot library itself
// links nothing of the notification system; whoever publishes or receives
// these links the kernel.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>
#include <set>

class CqvShotNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 4000000;

    explicit CqvShotNotifier(std::int32_t subId) : CqvNotifier(kClassId, subId) {}
    CqvShotNotifier(std::int32_t subId, std::int32_t shotId) : CqvNotifier(kClassId, subId) {
        m_ids.insert(shotId);
    }

    std::set<std::int32_t>& GetIds() { return m_ids; }
    const std::set<std::int32_t>& GetIds() const { return m_ids; }
    void AddId(std::int32_t id) { m_ids.insert(id); }

private:
    std::set<std::int32_t> m_ids;
};
