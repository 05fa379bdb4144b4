/*
 * Publishes seven notices about a document and checks that a subscriber to their two classes
 * receives them in order, with the right ids. The watcher subscribes in its constructor, and
 * Publish calls its Notify before returning, so the record can be compared straight after the
 * loop.
 */
#include "kernel/notices/CqvDatabaseBeforeEmptyNotifier.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "kernel/notices/CqvDatabaseLoadedNotifier.h"
#include "kernel/notices/CqvDatabaseNameChangedNotifier.h"
#include "kernel/notices/CqvDatabaseSavedNotifier.h"
#include "kernel/notices/CqvDatabaseShotLoadedNotifier.h"
#include "kernel/notices/CqvElementRenamedNotifier.h"
#include "kernel/data/CqvPublisher.h"
#include "kernel/data/CqvSubscriber.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Keeps the (sub id, payload) of every database notice and rename it receives.
struct DocumentWatcher : CqvSubscriber {
    DocumentWatcher() {
        Subscribe(1000000);
        Subscribe(1000011);
    }
    void Notify(CqvNotifier& n) override {
        // Stays 0 for notices that carry no id; the two casts below fill it with a shot id or an
        // element id.
        std::int32_t payload = 0;
        if (auto* loaded = dynamic_cast<CqvDatabaseShotLoadedNotifier*>(&n))
            payload = loaded->GetShotId();
        if (auto* renamed = dynamic_cast<CqvElementRenamedNotifier*>(&n))
            payload = renamed->GetElementId();
        // Copies the numbers out, because the notifier belongs to the publisher and may be gone
        // later.
        seen.push_back({n.GetClassId(), n.GetSubId(), payload});
    }
    struct Seen {
        std::int32_t classId, subId, payload;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
};

TEST(DatabaseNotices, ReachSubscribersOfTheirClass) {
    DocumentWatcher watcher;
    CqvDatabaseBeforeEmptyNotifier beforeEmpty;
    CqvDatabaseEmptiedNotifier emptied;
    CqvDatabaseLoadedNotifier loaded;
    CqvDatabaseShotLoadedNotifier shotLoaded(16777219);
    CqvDatabaseNameChangedNotifier nameChanged;
    CqvDatabaseSavedNotifier saved;
    CqvElementRenamedNotifier renamed(83886082);
    for (CqvNotifier* n : std::vector<CqvNotifier*>{&beforeEmpty, &emptied, &loaded, &shotLoaded,
                                                    &nameChanged, &saved, &renamed})
        CqvPublisher::Publish(*n);
    // Rows are class id, sub id, payload, in publishing order. Six notices share class 1000000 and
    // differ by sub id; the rename has class 1000011, which is why the watcher subscribes twice.
    const std::vector<DocumentWatcher::Seen> expected = {
        {1000000, 5, 0}, {1000000, 1, 0}, {1000000, 0, 0},        {1000000, 4, 16777219},
        {1000000, 3, 0}, {1000000, 2, 0}, {1000011, 0, 83886082},
    };
    EXPECT_EQ(watcher.seen, expected);
}

} // namespace
