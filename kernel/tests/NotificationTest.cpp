/*
 * Checks how a published notifier reaches its subscribers: in which order, how often, and what
 * happens when a subscriber changes the subscriptions or publishes again while a delivery is
 * running. Listeners append each call to a log owned by the test and then run a hook, so comparing
 * the log shows both who was called and when. Deliveries that are still waiting sit in one pending
 * list, which nested publishing shares with the outer call. Subscriptions live in a dispatcher
 * common to the whole program, so a test relies on its listeners dropping theirs when they are
 * destroyed.
 */
#include "kernel/data/CqvNotifier.h"
#include "kernel/data/CqvPublisher.h"
#include "kernel/data/CqvSubscriber.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Logs "<name> <class id>/<sub id>" for each call, then runs its hook.
class Listener : public CqvSubscriber {
public:
    // The log is borrowed, so it must outlive the listener; the tests declare it first for that
    // reason.
    Listener(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}

    void Notify(CqvNotifier& n) override {
        // Logging comes before the hook so that a publish made inside the hook appears after the
        // call that caused it.
        m_log->push_back(m_name + " " + std::to_string(n.GetClassId()) + "/" + std::to_string(n.GetSubId()));
        // Calling an empty std::function would throw, and many listeners have no hook.
        if (hook)
            hook(n);
    }

    std::function<void(CqvNotifier&)> hook;

private:
    std::string m_name;
    Log* m_log;
};

// The result is false for class id -1 and true otherwise in these tests, even when nobody listens,
// so it doesn't tell whether anyone was reached.
bool Send(std::int32_t classId, std::int32_t subId) {
    CqvNotifier n(classId, subId);
    return CqvPublisher::Publish(n);
}

// Subscribes before main and unsubscribes after it, through the dispatcher
// made on first use.
struct EarlyListener : CqvSubscriber {
    EarlyListener() { Subscribe(424242); }
    void Notify(CqvNotifier&) override { ++calls; }
    int calls = 0;
};
EarlyListener g_early;

} // namespace

// Subscribers to the exact sub id come first, then those of the whole class (sub id -1), each in
// subscription order and at most once. With A and X on the class and C and X on sub id 3, a 7/3
// notifier reaches C, X, A: X keeps its earlier place.
TEST(Notification, DispatchOrder) {
    using Sub = std::tuple<const char*, std::int32_t, std::int32_t>;
    struct Case {
        const char* what;
        std::vector<Sub> subscriptions; // in order
        std::int32_t classId, subId;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"sub-id subscribers first", {{"A", 7, -1}, {"B", 7, -1}, {"C", 7, 3}}, 7, 3, {"C", "A", "B"}},
        {"another sub id", {{"A", 7, -1}, {"B", 7, -1}, {"C", 7, 3}}, 7, 4, {"A", "B"}},
        {"sub id -1 reaches the class list once",
         {{"A", 7, -1}, {"C", 7, 3}, {"B", 7, -1}},
         7,
         -1,
         {"A", "B"}},
        {"both keys: once, in the sub-id order",
         {{"A", 7, -1}, {"X", 7, -1}, {"C", 7, 3}, {"X", 7, 3}},
         7,
         3,
         {"C", "X", "A"}},
        {"both keys, other sub id", {{"A", 7, -1}, {"X", 7, -1}, {"X", 7, 3}}, 7, 4, {"A", "X"}},
        {"twice on one key: once", {{"D", 7, -1}, {"A", 7, -1}, {"D", 7, -1}}, 7, 0, {"D", "A"}},
        {"other class ids apart", {{"A", 70, -1}, {"B", 7, 30}}, 7, 3, {}},
        {"nobody listens", {}, 7, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        std::map<std::string, std::unique_ptr<Listener>> listeners;
        for (const auto& [name, classId, subId] : c.subscriptions) {
            // A name seen again reuses its listener, so the two "X" entries are one subscriber
            // with two subscriptions. A new name yields a null pointer, which is filled in below.
            auto& l = listeners[name];
            if (!l)
                l = std::make_unique<Listener>(name, &log);
            EXPECT_TRUE(l->Subscribe(classId, subId));
        }
        EXPECT_TRUE(Send(c.classId, c.subId));
        Log expected;
        for (const std::string& name : c.expected)
            expected.push_back(name + " " + std::to_string(c.classId) + "/" + std::to_string(c.subId));
        EXPECT_EQ(log, expected);
    }
}

TEST(Notification, ClassIdMinusOneIsNeverDelivered) {
    Log log;
    Listener a("A", &log);
    a.Subscribe(-1);
    a.Subscribe(-1, -1);
    EXPECT_FALSE(Send(-1, -1));
    EXPECT_FALSE(Send(-1, 5));
    // A default-made notifier has -1 for both ids and is therefore refused until a class id is
    // set.
    CqvNotifier unset;
    EXPECT_EQ(unset.GetClassId(), -1);
    EXPECT_EQ(unset.GetSubId(), -1);
    EXPECT_FALSE(CqvPublisher::Publish(unset));
    EXPECT_TRUE(log.empty());
}

// Repeated subscriptions to one key are counted, so two Subscribe(31) calls take two
// Unsubscribe(31) calls to undo. Leaving out the sub id means -1, the whole class.
TEST(Notification, SubscriptionBookkeeping) {
    Log log;
    Listener a("A", &log);
    EXPECT_FALSE(a.Unsubscribe(31, 2)); // no list for the key
    a.Subscribe(31);
    a.Subscribe(31);
    a.Subscribe(31, 2);
    EXPECT_TRUE(a.IsSubscribed(31));
    EXPECT_TRUE(a.IsSubscribed(31, 2));
    EXPECT_TRUE(a.IsSubscribed(31, -1));
    EXPECT_FALSE(a.IsSubscribed(31, 3));
    EXPECT_TRUE(a.Unsubscribe(31, 2));
    EXPECT_FALSE(a.IsSubscribed(31, 2));
    EXPECT_TRUE(a.IsSubscribed(31)); // the one-argument form ignores sub-id lists

    EXPECT_TRUE(a.Unsubscribe(31));
    EXPECT_TRUE(a.IsSubscribed(31)); // still once
    Send(31, 0);
    EXPECT_EQ(log.size(), 1u);
    a.Subscribe(31, 5);
    // Removes the remaining 31 and the 31/5 subscription together. The result tells whether there
    // was anything to remove, hence false on the second call.
    EXPECT_TRUE(a.UnsubscribeAll());
    EXPECT_FALSE(a.IsSubscribed(31));
    EXPECT_FALSE(a.IsSubscribed(31, 5));
    EXPECT_FALSE(a.UnsubscribeAll());
    EXPECT_FALSE(a.Unsubscribe(31)); // the list stays, without a
    Send(31, 5);
    EXPECT_EQ(log.size(), 1u);
}

TEST(Notification, UnsubscribingDuringADelivery) {
    Log log;
    Listener a("A", &log), b("B", &log), c("C", &log);
    for (Listener* l : {&a, &b, &c})
        l->Subscribe(11);
    // This hook takes A out for good, so the second Send below starts at B.
    a.hook = [&](CqvNotifier&) { a.Unsubscribe(11); }; // itself: the others still come
    Send(11, 0);
    EXPECT_EQ(log, (Log{"A 11/0", "B 11/0", "C 11/0"}));

    log.clear();
    b.hook = [&](CqvNotifier&) { c.Unsubscribe(11); }; // another, still pending: C is skipped
    Send(11, 0);
    EXPECT_EQ(log, (Log{"B 11/0"}));
}

TEST(Notification, DestroyingAPendingSubscriberSkipsIt) {
    Log log;
    auto a = std::make_unique<Listener>("A", &log);
    auto b = std::make_unique<Listener>("B", &log);
    a->Subscribe(12);
    b->Subscribe(12);
    // B is destroyed while its delivery is still waiting. Its pending entry must go with it, or
    // the dispatcher would call through a dangling pointer.
    a->hook = [&](CqvNotifier&) { b.reset(); };
    Send(12, 1);
    EXPECT_EQ(log, (Log{"A 12/1"}));
}

// The receivers are fixed when publishing starts, so a listener added halfway isn't served by the
// notifier already under way.
TEST(Notification, ASubscriptionMadeDuringADeliveryWaitsForTheNext) {
    Log log;
    Listener a("A", &log), late("L", &log);
    a.Subscribe(13);
    a.hook = [&](CqvNotifier&) {
        // Without this check the second Send would subscribe the late listener again and raise its
        // count to two.
        if (!late.IsSubscribed(13))
            late.Subscribe(13);
    };
    Send(13, 0);
    EXPECT_EQ(log, (Log{"A 13/0"}));
    Send(13, 0);
    EXPECT_EQ(log, (Log{"A 13/0", "A 13/0", "L 13/0"}));
}

TEST(Notification, NestedPublishingServesTheInnerNotifierFirst) {
    Log log;
    Listener a("A", &log), b("B", &log), c("C", &log);
    a.Subscribe(14);
    b.Subscribe(14);
    b.Subscribe(15, 0);
    c.Subscribe(15, 0);
    bool outerReturned = false;
    a.hook = [&](CqvNotifier&) {
        EXPECT_TRUE(Send(15, 0));
        // The inner call emptied the whole pending list, B's outer call included.
        EXPECT_EQ(log, (Log{"A 14/0", "B 15/0", "C 15/0", "B 14/0"}));
    };
    // B also gets the inner 15/0, so the id is checked first. The flag shows that B's 14/0 arrives
    // before the outer Send returns, while the outer notifier still exists.
    b.hook = [&](CqvNotifier& n) {
        if (n.GetClassId() == 14) {
            EXPECT_FALSE(outerReturned);
        }
    };
    EXPECT_TRUE(Send(14, 0));
    outerReturned = true;
    EXPECT_EQ(log, (Log{"A 14/0", "B 15/0", "C 15/0", "B 14/0"}));
}

TEST(Notification, UnsubscribeDropsEveryPendingDeliveryOfTheSubscriber) {
    // B's hook publishes (17, 0) while A still waits for (16, 0).
    Log log;
    Listener a("A", &log), b("B", &log);
    b.Subscribe(16);
    a.Subscribe(16);
    a.Subscribe(17, 0);
    a.Subscribe(18);
    // The nested Send puts A's 17/0 ahead of its waiting 16/0, which gives A's hook a chance to
    // act while 16/0 is still pending.
    b.hook = [&](CqvNotifier& n) {
        if (n.GetClassId() == 16)
            Send(17, 0);
    };

    // Unsubscribing from a key without a list leaves the pending (16, 0) alone.
    a.hook = [&](CqvNotifier& n) {
        if (n.GetClassId() == 17) {
            EXPECT_FALSE(a.Unsubscribe(99));
        }
    };
    Send(16, 0);
    EXPECT_EQ(log, (Log{"B 16/0", "A 17/0", "A 16/0"}));

    // Removing one subscription drops the pending (16, 0) as well, whatever its notifier.
    log.clear();
    // A is still subscribed to 16 and loses just this one delivery. Unsubscribing from any key it
    // really holds can thus cost a subscriber notices of other classes that are already on their
    // way.
    a.hook = [&](CqvNotifier& n) {
        if (n.GetClassId() == 17) {
            EXPECT_TRUE(a.Unsubscribe(18));
        }
    };
    Send(16, 0);
    EXPECT_EQ(log, (Log{"B 16/0", "A 17/0"}));
}

TEST(Notification, ASubscriberMadeBeforeMainIsServed) {
    // Comparing with the earlier count keeps the test valid when it is repeated in one process.
    const int before = g_early.calls;
    EXPECT_TRUE(g_early.IsSubscribed(424242));
    Send(424242, 9);
    EXPECT_EQ(g_early.calls, before + 1);
}

TEST(Notification, NotifiersCarryAnswersBackToThePublisher) {
    struct Question : CqvNotifier {
        Question() : CqvNotifier(19, 0) {}
        int answer = 0;
    };
    struct Answerer : CqvSubscriber {
        void Notify(CqvNotifier& n) override {
            // The notifier is passed by reference and delivered before Publish returns, so the
            // answer written here can be read from the publisher's own object right afterwards.
            // The cast gives null for other notifier types, which are then left alone.
            if (auto* q = dynamic_cast<Question*>(&n))
                q->answer = 3;
        }
    } answerer;
    answerer.Subscribe(19, 0);
    Question q;
    EXPECT_TRUE(CqvPublisher::Publish(q));
    EXPECT_EQ(q.answer, 3);
}
