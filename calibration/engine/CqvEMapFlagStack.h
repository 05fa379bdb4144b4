// Saved lock states of the evaluation graph, as a stack of levels. A level
// holds the roots pushed on it and the flags word of every node reachable
// from them; restoring writes back the locked bit only. Excluded nodes
// keep whatever lock state they have.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class CqvENode;

class CqvEMapFlagStack {
public:
    struct Level {
        std::vector<CqvENode*> roots;
        std::map<const CqvENode*, int> saved;
    };

    // Saves the flags of every node under the root in the open level (a new
    // one when asked or when none is open); answers the level's index.
    int PushLevel(CqvENode* root, bool newLevel);
    // Writes the saved locked bits of the level (-1: the open one) back;
    // with pop, the open level is then closed.
    void RestoreLevel(int level, bool pop);
    // Closes the level when it is the open one.
    void PopLevel(int level);
    void SetExcluded(CqvENode* node, bool remove);

    int GetCurrent() const { return m_current; }
    const std::vector<Level>& GetLevels() const { return m_levels; }
    const std::set<const CqvENode*>& GetExcluded() const { return m_excluded; }

private:
    int m_current = -1;
    std::vector<Level> m_levels;
    std::set<const CqvENode*> m_excluded;
};
