// Locks or unlocks every node of a walk that has the editable switches.
#pragma once

#include "calibration/graph/nodes/CqvEVisitor.h"

class CqvEVisitorLockSetter : public CqvEVisitor {
public:
    CqvEVisitorLockSetter(bool continueWalk, bool locked) : m_continue(continueWalk), m_locked(locked) {}
    bool Visit(CqvENode* node) override;

private:
    bool m_continue;
    bool m_locked;
};
