// Writing the preferences file failed. A subscriber may put another path into
// the notifier (the shell asks the user for one); the save is then tried there.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvNotifier.h"

#include <cstdint>

class CqvPreferencesSaveImpossibleNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 2;

    explicit CqvPreferencesSaveImpossibleNotifier(const CqvString& path)
        : CqvNotifier(kClassId, kSubId), m_path(path) {}

    const CqvString& GetPath() const { return m_path; }
    void SetPath(const CqvString& path) { m_path = path; }

private:
    CqvString m_path;
};
