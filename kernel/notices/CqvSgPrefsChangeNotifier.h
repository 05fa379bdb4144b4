// Preferences that the scene graph draws with changed; the set names them by
// their aspect numbers.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>
#include <set>

class CqvSgPrefsChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000001;
    static constexpr std::int32_t kSubId = 8;

    CqvSgPrefsChangeNotifier() : CqvNotifier(kClassId, kSubId) {}

    const std::set<std::int32_t>& GetAspects() const { return m_aspects; }
    void AddAspect(std::int32_t aspect) { m_aspects.insert(aspect); }
    bool HasAspect(std::int32_t aspect) const { return m_aspects.count(aspect) != 0; }
    bool IsEmpty() const { return m_aspects.empty(); }

private:
    std::set<std::int32_t> m_aspects;
};
