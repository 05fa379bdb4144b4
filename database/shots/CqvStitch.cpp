/*
 * Numbers the connected groups of a stitch's shots from 1 upwards. Shots linked only to themselves
 * take the first numbers, and the rest wait in a set. A transitive closure then runs over a copy
 * of the links, and each pass of the last loop gives one number to what the smallest waiting id
 * reaches.
 */
#include "database/shots/CqvStitch.h"

#include "database/shots/CqvShot.h"

CqvStitch::~CqvStitch() = default;

void CqvStitch::ComputeGroups() {
    LinkMap links = m_links;
    int counter = 1;
    std::set<std::int32_t> ungrouped;

    // Shots stitched to nothing but themselves each make a group of their own.
    for (const auto& [id, shot] : m_shots) {
        bool alone = false;
        const auto row = links.find(id);
        if (row != links.end()) {
            const auto self = row->second.find(id);
            alone = self != row->second.end() && self->second;
            for (const auto& [other, linked] : row->second) {
                if (other != id && linked) {
                    alone = false;
                    break;
                }
            }
        }
        if (!alone) {
            ungrouped.insert(id);
            continue;
        }
        row->second[id] = false;
        m_groups.insert(counter);
        if (shot != nullptr)
            shot->SetStitchGroup(counter);
        ++counter;
    }

    // Transitive closure over the stitch's shots; operator[] creates the
    // missing entries as false.
    for (const auto& k : m_shots) {
        // The shot in the middle, k, has to be the outermost loop: with links 1-2 and 2-3, the
        // pass for k = 2 sets 1-3.
        for (const auto& i : m_shots) {
            for (const auto& j : m_shots) {
                if (links[j.first][k.first] && links[k.first][i.first])
                    links[j.first][i.first] = true;
            }
        }
    }

    while (!ungrouped.empty()) {
        const std::int32_t w = *ungrouped.begin();
        for (const auto& [x, linked] : links[w]) {
            if (!linked)
                continue;
            const auto shot = m_shots.find(x);
            if (shot != m_shots.end() && shot->second != nullptr)
                shot->second->SetStitchGroup(counter);
            ungrouped.erase(x);
        }
        // Nothing guarantees a true link from w to itself, so w is erased here as well; otherwise
        // the loop could not end.
        ungrouped.erase(w);
        m_groups.insert(counter);
        ++counter;
    }
}
