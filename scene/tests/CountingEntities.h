// Placed objects and groups that count their destructions, so tests can show
// that every entity is deleted exactly once, by whoever owns it last.
#pragma once

#include "scene/graph/CsgGroup.h"
#include "scene/graph/CsgTransformed.h"

#include <map>

class DestructionLedger {
public:
    // Serial of a new entity.
    int Born() { return ++m_born; }
    void Died(int serial) { ++m_deaths[serial]; }
    int BornCount() const { return m_born; }
    int Deaths(int serial) const {
        const auto found = m_deaths.find(serial);
        return found == m_deaths.end() ? 0 : found->second;
    }
    int DeadCount() const { return static_cast<int>(m_deaths.size()); }
    // Every entity born is dead, each exactly once.
    bool AllDeadOnce() const {
        if (DeadCount() != m_born)
            return false;
        for (const auto& [serial, count] : m_deaths)
            if (count != 1)
                return false;
        return true;
    }

private:
    int m_born = 0;
    std::map<int, int> m_deaths;
};

class CountedObject : public CsgTransformed {
public:
    explicit CountedObject(DestructionLedger& ledger) : m_ledger(ledger), m_serial(ledger.Born()) {}
    ~CountedObject() override { m_ledger.Died(m_serial); }
    int Serial() const { return m_serial; }

private:
    DestructionLedger& m_ledger;
    int m_serial;
};

class CountedGroup : public CsgGroup {
public:
    explicit CountedGroup(DestructionLedger& ledger) : m_ledger(ledger), m_serial(ledger.Born()) {}
    ~CountedGroup() override { m_ledger.Died(m_serial); }
    int Serial() const { return m_serial; }

private:
    DestructionLedger& m_ledger;
    int m_serial;
};
