// Notices of the locator sub-kernel. Constraint notices carry the ids of the
// point constraints added or removed.
#pragma once

#include "kernel/data/CqvNotifier.h"

#include <cstdint>
#include <set>

class CqvLocatorKernelNotifier : public CqvNotifier {
public:
    // Base notices report this id with sub-id -1; derived kinds pass their own pair through the
    // protected constructor.
    static constexpr std::int32_t kClassId = 21000000;
    CqvLocatorKernelNotifier() : CqvNotifier(kClassId, -1) {}

protected:
    CqvLocatorKernelNotifier(std::int32_t classId, std::int32_t subId) : CqvNotifier(classId, subId) {}
};

class CqvGeometricConstraintNotifier : public CqvLocatorKernelNotifier {
public:
    // Both point constraint notices inherit this id, so a receiver tells adding from removing by
    // the sub-id, 1 or 2, and not by the class id.
    static constexpr std::int32_t kClassId = 21000002;
    std::set<std::int32_t>& GetIds() { return m_ids; }
    const std::set<std::int32_t>& GetIds() const { return m_ids; }

protected:
    explicit CqvGeometricConstraintNotifier(std::int32_t subId) : CqvLocatorKernelNotifier(kClassId, subId) {}

private:
    // Starts empty and is filled by the sender through the non-const GetIds. Being a set, it holds
    // an id inserted twice once and is read in ascending order.
    std::set<std::int32_t> m_ids;
};

class CqvPointConstraintNotifier : public CqvGeometricConstraintNotifier {
protected:
    using CqvGeometricConstraintNotifier::CqvGeometricConstraintNotifier;
};

class CqvAddPointConstraintNotifier : public CqvPointConstraintNotifier {
public:
    static constexpr std::int32_t kSubId = 1;
    CqvAddPointConstraintNotifier() : CqvPointConstraintNotifier(kSubId) {}
};

class CqvRemovePointConstraintNotifier : public CqvPointConstraintNotifier {
public:
    static constexpr std::int32_t kSubId = 2;
    CqvRemovePointConstraintNotifier() : CqvPointConstraintNotifier(kSubId) {}
};
