// Published after the document's selection changed: what changed, and the
// active selection kind and the selected ids before and after the change.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>
#include <set>

class CqvSelectionChangeNotifier : public CqvNotifier {
public:
    static constexpr std::int32_t kClassId = 1000004;
    static constexpr std::int32_t kSubId = 0;

    // Operations.
    static constexpr std::int32_t kSelectOnly = 0;
    static constexpr std::int32_t kSelect = 1;
    static constexpr std::int32_t kToggle = 2;
    static constexpr std::int32_t kDeselect = 3;
    static constexpr std::int32_t kClear = 4;
    static constexpr std::int32_t kDocumentLoaded = 5;
    static constexpr std::int32_t kDocumentEmptied = 6;

    explicit CqvSelectionChangeNotifier(std::int32_t operation)
        : CqvNotifier(kClassId, kSubId), m_operation(operation) {}

    std::int32_t GetOperation() const { return m_operation; }
    void SetOperation(std::int32_t operation) { m_operation = operation; }
    // The kinds are left 0 for the document operations.
    std::int32_t GetKindBefore() const { return m_kindBefore; }
    void SetKindBefore(std::int32_t kind) { m_kindBefore = kind; }
    std::int32_t GetKindAfter() const { return m_kindAfter; }
    void SetKindAfter(std::int32_t kind) { m_kindAfter = kind; }
    std::set<std::int32_t>& GetIdsBefore() { return m_idsBefore; }
    const std::set<std::int32_t>& GetIdsBefore() const { return m_idsBefore; }
    std::set<std::int32_t>& GetIdsAfter() { return m_idsAfter; }
    const std::set<std::int32_t>& GetIdsAfter() const { return m_idsAfter; }

private:
    std::int32_t m_operation;
    std::int32_t m_kindBefore = 0;
    std::int32_t m_kindAfter = 0;
    std::set<std::int32_t> m_idsBefore;
    std::set<std::int32_t> m_idsAfter;
};
