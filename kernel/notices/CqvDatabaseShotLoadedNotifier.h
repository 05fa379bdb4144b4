// Published after the image file of a shot was found.
#pragma once

#include "kernel/data/CqvNotifier.h"

class CqvDatabaseShotLoadedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000000;
    static constexpr std::int32_t kSubId = 4;

    explicit CqvDatabaseShotLoadedNotifier(std::int32_t shotId)
        : CqvNotifier(kClassId, kSubId), m_shotId(shotId) {}

    std::int32_t GetShotId() const { return m_shotId; }

private:
    std::int32_t m_shotId;
};
