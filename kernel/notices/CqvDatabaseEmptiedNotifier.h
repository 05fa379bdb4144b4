// Published after the document was emptied, its name and modified flag cleared.
#pragma once

#include "kernel/data/CqvNotifier.h"

class CqvDatabaseEmptiedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000000;
    static constexpr std::int32_t kSubId = 1;

    CqvDatabaseEmptiedNotifier() : CqvNotifier(kClassId, kSubId) {}
};
