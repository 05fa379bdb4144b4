/*
 * Runs one pick for each element kind whose bit is set in the mask and appends the hits to the
 * caller's list. The pick size lives in the shared draw context, so each pass sets its own and
 * puts the old one back before looking at the result. The list is not cleared first.
 */
#include "tools/core/tfSnapCandidates.h"

#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgTransformed.h"
#include "tools/core/tfToolHost.h"

void CtfCollectSnapCandidates(const CqvPoint& point, CsgDrawContext& context, CsgTransformed* preferred,
                              const std::set<const CsgTransformed*>& excluded, int targetMask,
                              std::vector<CtfSnapCandidate>& out) {
    CsgScene* scene = GetScene();
    const int pickSize = context.GetPickSize();
    const bool onPreferred = preferred != nullptr && preferred->IsVisible();
    struct Kind {
        int bit;
        int size;
        int mode;
    };
    const Kind kinds[] = {
        {1, static_cast<int>(2.0 * pickSize), 6}, {2, pickSize, 5}, {4, 2, 4}, {8, pickSize, 10}};
    for (const Kind& k : kinds) {
        if ((targetMask & k.bit) == 0)
            continue;
        context.SetPickSize(k.size);
        CtfSnapCandidate c;
        bool picked = false;
        int component = -1;
        // Locators (bit 8) are searched in the scene even when a preferred object is given and
        // visible.
        if (onPreferred && k.bit != 8) {
            // PickAt takes the mode by reference, so it gets a copy and the table stays constant.
            int mode = k.mode;
            picked = preferred->PickAt(point, context, c.position, mode, component);
            c.object = preferred;
        } else if (scene != nullptr) {
            picked = scene->PickExcluding(point, context, c.object, c.position, k.mode, &component, excluded);
            // The scene's locator pass does not look at the excluded set.
            if (picked && excluded.count(c.object) != 0)
                picked = false;
        }
        context.SetPickSize(pickSize);
        // The bit itself becomes the candidate's kind: mask 5 can yield kinds 1 and 4, in that
        // order.
        if (picked && c.object != nullptr) {
            c.index = component;
            c.kind = k.bit;
            out.push_back(c);
        }
    }
}
