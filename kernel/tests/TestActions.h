// Actions for the undo tests: each one logs its calls, counts its deletion and
// can edit a small document (a map from key to value).
#pragma once

#include "kernel/data/CqvAction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Record shared by the actions of a test. They hold it by plain pointer and write to it from their
// destructors, so it must outlive them all.
struct ActionJournal {
    std::vector<std::string> calls; // "<name> <operation>"
    std::map<int, int> deletions;   // action serial -> times deleted
    std::set<int> live;             // serials not yet deleted
    // Serves as count and as next serial: the first action takes 0 and leaves 1 here.
    int created = 0;

    // With three actions created, there must be three entries in deletions, each equal to 1, and
    // nothing live. A journal without actions also passes.
    bool AllDeletedOnce() const {
        if (!live.empty() || static_cast<int>(deletions.size()) != created)
            return false;
        for (const auto& [serial, times] : deletions)
            if (times != 1)
                return false;
        return true;
    }
};

class CtstEditAction : public CqvAction {
public:
    CtstEditAction(ActionJournal* journal, std::string name, std::map<int, int>* document = nullptr,
                   int key = 0, int value = 0)
        : m_journal(journal), m_name(std::move(name)), m_document(document), m_key(key), m_value(value),
          m_serial(journal->created++) {
        m_journal->live.insert(m_serial);
    }
    ~CtstEditAction() override {
        if (++m_journal->deletions[m_serial] > 1)
            ADD_FAILURE() << m_name << " deleted twice";
        m_journal->live.erase(m_serial);
    }

    CqvString Label() const override { return CqvString(m_name); }
    // The old value is read only on the first run, so a redo keeps what Undo has to restore. A key
    // not yet in the map is created with 0 by this read, and Undo then writes 0 back.
    void Prepare(bool redoing) override {
        Log(redoing ? "prepare(redo)" : "prepare");
        if (!redoing && m_document)
            m_old = (*m_document)[m_key];
    }
    void Do() override {
        Log("do");
        if (m_document)
            (*m_document)[m_key] = m_value;
    }
    std::int32_t Validate(bool redoing) override {
        Log(redoing ? "validate(redo)" : "validate");
        return answer;
    }
    void Undo() override {
        Log("undo");
        if (m_document)
            (*m_document)[m_key] = m_old;
    }

    int GetSerial() const { return m_serial; }
    // Changes what the next Do writes; the value kept for Undo stays as it was.
    void SetValue(int value) { m_value = value; }

    // What Validate returns; a test sets it directly to steer the caller.
    std::int32_t answer = 0;
    bool logCalls = true;

private:
    void Log(const char* what) {
        if (logCalls)
            m_journal->calls.push_back(m_name + " " + what);
    }

    ActionJournal* m_journal;
    std::string m_name;
    std::map<int, int>* m_document;
    int m_key;
    int m_value;
    int m_old = 0;
    int m_serial;
};
