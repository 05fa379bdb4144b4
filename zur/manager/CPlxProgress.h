// Progress of a loop over the records of a database, reported to the
// manager at most every 100 ms on the shared scale of 2000, from a base on
// (points 0 to 1000, polygons 1000 to 2000).
#pragma once

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "zur/manager/CPlxMgr.h"

namespace AvZur {

class CPlxProgress {
public:
    CPlxProgress(CPlxMgr* manager, int count, int base) : m_manager(manager), m_count(count), m_base(base) {}

    // After the record of this index.
    void after(int index)
    {
        if (due())
            m_manager->checkCancel(value(index), 2000);
    }
    void finish()
    {
        if (due())
            m_manager->checkCancel(value(m_count), 2000);
    }

private:
    bool due()
    {
        if (!m_manager)
            return false;
        const std::int64_t now = Milliseconds();
        if (now - m_last <= 100)
            return false;
        m_last = now;
        return true;
    }
    // The coarse monotonic clock: a few milliseconds fine, and cheap enough
    // to ask after every record.
    static std::int64_t Milliseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    }
    int value(int index) const
    {
        return m_base + static_cast<int>(std::int64_t(std::max(index, 0)) * 1000 / std::max(m_count, 1));
    }

    CPlxMgr* m_manager;
    int m_count;
    int m_base;
    std::int64_t m_last = Milliseconds();
};

} // namespace AvZur
