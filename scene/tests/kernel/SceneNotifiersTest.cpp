/*
 * Publishes the scene's notifiers one after another and checks what arrives at two subscribers,
 * one for the whole class and one for a single sub id. The recorder copies class, sub id and
 * entity ids during delivery, because the notifiers are short-lived locals. It can also write an
 * answer into a progress notifier, which the publisher reads once Publish returns. The order of
 * publication must match the expected list of sub ids, since entries are compared by position.
 */
#include "kernel/data/CqvSubscriber.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgBeforeRemoveEntityNotifier.h"
#include "scene/graph/CsgCalibrationNotifier.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/graph/CsgSelectionChangedNotifier.h"
#include "scene/graph/CsgSelectionModeChangedNotifier.h"
#include "scene/graph/CsgShowHideTransformedNotifier.h"
#include "scene/graph/CsgSwitchSpaceNotifier.h"
#include "scene/graph/CsgUpdateEntityNotifier.h"
#include "scene/graph/CsgUpdateLocatorNotifier.h"
#include "scene/graph/CsgUpdatePropertyNotifier.h"
#include "scene/graph/CsgVerticesChangedNotifier.h"
#include "scene/graph/CsgWorldSpaceChangedNotifier.h"
#include "scene/kernel/CtxExtractErrorNotifier.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "scene/kernel/CtxTextureChangedNotifier.h"
#include "scene/kernel/CtxUVChangedNotifier.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

struct Received {
    int classId;
    int subId;
    std::set<int> ids;
};

class Recorder : public CqvSubscriber {
public:
    // The casts pick out the notifiers that carry more than the two ids; for others the id set
    // stays empty. A progress notice of kind 0 is answered by changing its kind to 8 in place,
    // while other kinds pass unchanged.
    void Notify(CqvNotifier& n) override {
        Received r{n.GetClassId(), n.GetSubId(), {}};
        if (auto* withIds = dynamic_cast<CsgEntityIdsNotifier*>(&n))
            r.ids = withIds->GetIds();
        if (auto* progress = dynamic_cast<CtxFaceExtractedNotifier*>(&n); progress && progress->m_kind == 0)
            progress->m_kind = 8;
        got.push_back(r);
    }
    std::vector<Received> got;
};

// Entity notifiers travel with the set {id, 100}.
template <class N> void PublishWithIds(int id) {
    // A new notifier for each call, so the check for an empty set cannot be upset by ids from an
    // earlier one.
    N n;
    EXPECT_TRUE(n.GetIds().empty()) << "entity sets start empty";
    n.GetIds().insert({id, 100});
    CqvPublisher::Publish(n);
}

TEST(SceneNotifiers, EverySceneNotifierReachesTheClassSubscriber) {
    Recorder all;
    // With -1 the subscription covers every sub id of the class; the second recorder asks for 7
    // and must receive exactly one notice.
    ASSERT_TRUE(all.Subscribe(15000000, -1));
    Recorder updatesOnly;
    ASSERT_TRUE(updatesOnly.Subscribe(15000000, 7));

    PublishWithIds<CsgAddEntityNotifier>(0);
    PublishWithIds<CsgBeforeRemoveEntityNotifier>(1);
    PublishWithIds<CsgRemoveEntityNotifier>(2);
    const std::vector<std::function<void()>> plain = {
        [] {
            CsgSelectionChangedNotifier n;
            CqvPublisher::Publish(n);
        },
        [] {
            CsgSelectionModeChangedNotifier n;
            CqvPublisher::Publish(n);
        },
        [] {
            CsgShowHideTransformedNotifier n;
            CqvPublisher::Publish(n);
        },
        [] {
            CsgCalibrationNotifier n;
            CqvPublisher::Publish(n);
        },
    };
    for (const auto& publish : plain)
        publish();
    PublishWithIds<CsgUpdateEntityNotifier>(7);
    {
        CsgUpdatePropertyNotifier a;
        CsgVerticesChangedNotifier b;
        CsgWorldSpaceChangedNotifier c;
        CsgSwitchSpaceNotifier d;
        CqvPublisher::Publish(a);
        CqvPublisher::Publish(b);
        CqvPublisher::Publish(c);
        CqvPublisher::Publish(d);
    }
    PublishWithIds<CsgUpdateLocatorNotifier>(13);
    {
        CtxUVChangedNotifier uv;
        CqvPublisher::Publish(uv);
    }
    CtxFaceExtractedNotifier query(0);
    CqvPublisher::Publish(query);
    // Works because the notifier is passed by reference and delivery is finished when Publish
    // returns.
    EXPECT_EQ(query.m_kind, 8) << "the subscriber's stop answer reaches the publisher";
    CtxExtractErrorNotifier error(9);
    CqvPublisher::Publish(error);
    CtxTextureChangedNotifier texture(nullptr);
    CqvPublisher::Publish(texture);

    // In publication order, with no 10 among them. A notifier added above needs its sub id
    // inserted at the same position here.
    const std::vector<int> wantSubIds = {0, 1,  2,  3,  4,  5,        6,        7,       8,
                                         9, 11, 12, 13, 14, 15000001, 15000002, 15000003};
    // An ASSERT, because the loop indexes the received list by the length of the expected one.
    ASSERT_EQ(all.got.size(), wantSubIds.size());
    for (size_t i = 0; i < wantSubIds.size(); ++i) {
        SCOPED_TRACE(wantSubIds[i]);
        EXPECT_EQ(all.got[i].classId, 15000000);
        EXPECT_EQ(all.got[i].subId, wantSubIds[i]);
        // True for those sent through PublishWithIds: sub id 7 must arrive with {7, 100}, while 8
        // must arrive with an empty set.
        const bool named = wantSubIds[i] <= 2 || wantSubIds[i] == 7 || wantSubIds[i] == 13;
        EXPECT_EQ(all.got[i].ids, named ? std::set<int>({wantSubIds[i], 100}) : std::set<int>());
    }
    ASSERT_EQ(updatesOnly.got.size(), 1u);
    EXPECT_EQ(updatesOnly.got[0].subId, 7);
}

TEST(SceneNotifiers, ProgressFieldsStartUnset) {
    // Just the kind comes from the constructor; the numbers and the text hold marker values until
    // a publisher fills them in.
    const CtxFaceExtractedNotifier n(5);
    EXPECT_EQ(n.m_kind, 5);
    EXPECT_EQ(n.m_patchCount, -4217);
    EXPECT_EQ(n.m_patchIndex, -4217);
    EXPECT_EQ(n.m_faceCount, -4217);
    EXPECT_EQ(n.m_shotCount, -4217);
    EXPECT_EQ(n.m_stepCount, -4217);
    EXPECT_EQ(n.m_text, CqvString("k_TxIllegalValue"));
    // The base notifier's own sub id is -1, the same value that stands for every sub id when
    // subscribing.
    const CsgNotifier base;
    EXPECT_EQ(base.GetSubId(), -1);
}

} // namespace
