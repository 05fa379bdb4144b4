// An event travelling through the dispatcher, named by a class id and a sub
// id. Subclasses set both in their constructors and add their payload; some
// carry answer fields that subscribers fill in for the publisher.
#pragma once

#include <cstdint>

class CqvNotifier {
public:
    // A class id of -1 is never delivered.
    CqvNotifier() = default;
    CqvNotifier(std::int32_t classId, std::int32_t subId) : m_classId(classId), m_subId(subId) {}
    CqvNotifier(const CqvNotifier&) = default;
    CqvNotifier& operator=(const CqvNotifier&) = default;
    virtual ~CqvNotifier();

    std::int32_t GetClassId() const { return m_classId; }
    std::int32_t GetSubId() const { return m_subId; }

private:
    std::int32_t m_classId = -1;
    std::int32_t m_subId = -1;
};
