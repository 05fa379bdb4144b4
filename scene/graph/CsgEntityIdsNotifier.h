// Scene notifier naming entities by their element ids; publishers fill the
// set before publishing.
#pragma once

#include "scene/graph/CsgNotifier.h"

#include <set>

class CsgEntityIdsNotifier : public CsgNotifier {
public:
    std::set<int>& GetIds() { return m_ids; }
    const std::set<int>& GetIds() const { return m_ids; }

protected:
    explicit CsgEntityIdsNotifier(std::int32_t subId) : CsgNotifier(subId) {}

private:
    std::set<int> m_ids;
};
