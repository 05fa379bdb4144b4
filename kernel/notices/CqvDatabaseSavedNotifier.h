// Published after the document was saved to its own file.
#pragma once

#include "kernel/data/CqvNotifier.h"

class CqvDatabaseSavedNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000000;
    static constexpr std::int32_t kSubId = 2;

    CqvDatabaseSavedNotifier() : CqvNotifier(kClassId, kSubId) {}
};
