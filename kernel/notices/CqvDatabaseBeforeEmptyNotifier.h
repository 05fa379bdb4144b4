// Published before the document is emptied.
#pragma once

#include "kernel/data/CqvNotifier.h"

class CqvDatabaseBeforeEmptyNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000000;
    static constexpr std::int32_t kSubId = 5;

    CqvDatabaseBeforeEmptyNotifier() : CqvNotifier(kClassId, kSubId) {}
};
