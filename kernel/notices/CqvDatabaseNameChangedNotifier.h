// Published after the document was given a new name.
#pragma once

#include "kernel/data/CqvNotifier.h"

class CqvDatabaseNameChangedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000000;
    static constexpr std::int32_t kSubId = 3;

    CqvDatabaseNameChangedNotifier() : CqvNotifier(kClassId, kSubId) {}
};
