// Published after a document was loaded.
#pragma once

#include "kernel/data/CqvNotifier.h"

class CqvDatabaseLoadedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000000;
    static constexpr std::int32_t kSubId = 0;

    CqvDatabaseLoadedNotifier() : CqvNotifier(kClassId, kSubId) {}
};
