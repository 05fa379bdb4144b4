// The marker database with 10,000 markers: 200 shots, each seeing 50 of 1,000
// locators. Bulk entry followed by the first lookup (one sort), every shot's
// and every locator's markers walked, and every marker asked for; beside
// Boost.MultiIndex holding the same markers under the four composite-key
// orders (the peer, built only when Boost is installed).
#include "database/shots/CqvMarkerDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#if __has_include(<boost/multi_index_container.hpp>)
#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>
#include <boost/tuple/tuple.hpp>
// Set only when the header is found; it switches on the whole peer section below.
#define TF_HAVE_MULTI_INDEX 1
#endif

namespace {

constexpr int kShots = 200;
constexpr int kLocatorsPerShot = 50;
constexpr int kLocators = 1000;
// Shot and locator ids start from different multiples of 2^24, so the two ranges cannot overlap:
// the first shot is 16777217 and the first locator 83886081.
constexpr int kShotBase = 1 << 24;    // kind 1
constexpr int kLocatorBase = 5 << 24; // kind 5

// One marker with its four keys. The peer container stores this struct itself, and the database is
// fed from its fields, so both sides hold the same data.
struct Entry {
    int layer, frame, shot, locator;
    CqvMarker marker;
};

// The markers in a random order of entry.
const std::vector<Entry>& Markers() {
    // Built once and shared by both containers and by the lookup loops. The fixed seed gives the
    // same list in each run of the same build.
    static const std::vector<Entry> markers = [] {
        std::mt19937 gen(24);
        std::vector<int> pool(kLocators);
        std::iota(pool.begin(), pool.end(), kLocatorBase + 1);
        std::vector<Entry> out;
        for (int s = 0; s < kShots; ++s) {
            // Shuffling the whole pool and taking its first 50 entries gives each shot 50
            // different locators, so no pair of shot and locator occurs twice and the total is
            // exactly 200 x 50 = 10,000.
            std::shuffle(pool.begin(), pool.end(), gen);
            for (int i = 0; i < kLocatorsPerShot; ++i) {
                CqvMarker m(gen() % 4000, gen() % 3000);
                m.residual = (gen() % 100) / 50.0;
                // Layer 4 and frame 0 are the same for all markers; the slice benchmarks below
                // repeat these two values and would find nothing if they were changed only here.
                out.push_back({4, 0, kShotBase + 1 + s, pool[i], m});
            }
        }
        // Without this second shuffle the markers would arrive grouped by shot in rising order,
        // which would make the ordering work unrealistically easy.
        std::shuffle(out.begin(), out.end(), gen);
        return out;
    }();
    return markers;
}

// The one filled database that the slice, Contains and Find benchmarks share. It is handed out as
// non-const, so a benchmark that changed it would alter the results of those that run later.
CqvMarkerDatabase& Filled() {
    static CqvMarkerDatabase db = [] {
        CqvMarkerDatabase d;
        for (const Entry& e : Markers())
            d.Insert(e.marker, e.layer, e.frame, e.shot, e.locator);
        // Sorting during the set-up keeps that cost out of the benchmarks that only read.
        d.Sort();
        return d;
    }();
    return db;
}

void BM_MarkerDatabase_InsertThenFirstLookup(benchmark::State& state) {
    const auto& markers = Markers();
    for (auto _ : state) {
        // A new database in each iteration, so that each starts empty; its destruction falls
        // inside the timed loop as well.
        CqvMarkerDatabase db;
        for (const Entry& e : markers)
            db.Insert(e.marker, e.layer, e.frame, e.shot, e.locator);
        const Entry& first = markers.front();
        // The single lookup makes the iteration include the ordering of the entries and not just
        // their storage. It is not counted as an item.
        benchmark::DoNotOptimize(db.Contains(first.layer, first.frame, first.shot, first.locator));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(markers.size()));
}
BENCHMARK(BM_MarkerDatabase_InsertThenFirstLookup)->Unit(benchmark::kMicrosecond);

void BM_MarkerDatabase_ShotSlices(benchmark::State& state) {
    CqvMarkerDatabase& db = Filled();
    for (auto _ : state) {
        double sum = 0;
        // Visits the 200 shots in id order. Each slice holds 50 markers, so the inner loop body
        // runs 10,000 times an iteration; summing x makes it read the marker and not just step
        // past it.
        for (int s = 0; s < kShots; ++s)
            for (auto r = db.SliceAlongDim3(4, 0, kShotBase + 1 + s, 0); r.IsMatching(); r.Next())
                sum += r.GetItem()->x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kShots * kLocatorsPerShot);
}
BENCHMARK(BM_MarkerDatabase_ShotSlices)->Unit(benchmark::kMicrosecond);

void BM_MarkerDatabase_LocatorSlices(benchmark::State& state) {
    CqvMarkerDatabase& db = Filled();
    for (auto _ : state) {
        double sum = 0;
        // Covers the whole pool, including any locator that no shot drew, whose slice is simply
        // empty. A locator has 10 markers on average, 10,000 / 1,000, so these slices are shorter
        // and more numerous than the shot ones.
        for (int l = 0; l < kLocators; ++l)
            for (auto r = db.SliceAlongDim2(4, 0, 0, kLocatorBase + 1 + l); r.IsMatching(); r.Next())
                sum += r.GetItem()->x;
        benchmark::DoNotOptimize(sum);
    }
    // Each marker belongs to exactly one locator, so the walk still meets kShots *
    // kLocatorsPerShot markers, and its rate can be set beside that of the shot slices.
    state.SetItemsProcessed(state.iterations() * kShots * kLocatorsPerShot);
}
BENCHMARK(BM_MarkerDatabase_LocatorSlices)->Unit(benchmark::kMicrosecond);

void BM_MarkerDatabase_Contains(benchmark::State& state) {
    CqvMarkerDatabase& db = Filled();
    const auto& markers = Markers();
    for (auto _ : state) {
        int found = 0;
        // Asks in the shuffled order of entry, so successive lookups jump about the keys. Each one
        // is a hit; the cost of a miss is not measured.
        for (const Entry& e : markers)
            found += db.Contains(e.layer, e.frame, e.shot, e.locator);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(markers.size()));
}
BENCHMARK(BM_MarkerDatabase_Contains)->Unit(benchmark::kMicrosecond);

void BM_MarkerDatabase_Find(benchmark::State& state) {
    CqvMarkerDatabase& db = Filled();
    const auto& markers = Markers();
    for (auto _ : state) {
        double sum = 0;
        // The result is used without a check, which holds only because the database was filled
        // from this same list.
        for (const Entry& e : markers)
            sum += db.Find(e.layer, e.frame, e.shot, e.locator)->x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(markers.size()));
}
BENCHMARK(BM_MarkerDatabase_Find)->Unit(benchmark::kMicrosecond);

#ifdef TF_HAVE_MULTI_INDEX

namespace mi = boost::multi_index;
using Layer = mi::member<Entry, int, &Entry::layer>;
using Frame = mi::member<Entry, int, &Entry::frame>;
using Shot = mi::member<Entry, int, &Entry::shot>;
using Locator = mi::member<Entry, int, &Entry::locator>;

// The same four orders: key d least significant in order d.
using MultiIndex = mi::multi_index_container<
    Entry, mi::indexed_by<mi::ordered_non_unique<mi::composite_key<Entry, Frame, Shot, Locator, Layer>>,
                          mi::ordered_non_unique<mi::composite_key<Entry, Shot, Locator, Layer, Frame>>,
                          mi::ordered_non_unique<mi::composite_key<Entry, Locator, Layer, Frame, Shot>>,
                          mi::ordered_non_unique<mi::composite_key<Entry, Layer, Frame, Shot, Locator>>>>;

// Needs no sort step like the one in Filled, since the ordered indices are brought up to date by
// each insert.
MultiIndex& PeerFilled() {
    static MultiIndex peer = [] {
        MultiIndex p;
        for (const Entry& e : Markers())
            p.insert(e);
        return p;
    }();
    return peer;
}

void BM_MultiIndex_InsertThenFirstLookup(benchmark::State& state) {
    const auto& markers = Markers();
    for (auto _ : state) {
        MultiIndex peer;
        // Each insert places the entry in all four indices at once, so the ordering is paid for
        // here, marker by marker, before the lookup.
        for (const Entry& e : markers)
            peer.insert(e);
        const Entry& first = markers.front();
        const auto& index = peer.get<3>();
        benchmark::DoNotOptimize(index.find(boost::make_tuple(first.layer, first.frame, first.shot,
                                                              first.locator)) != index.end());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(markers.size()));
}
BENCHMARK(BM_MultiIndex_InsertThenFirstLookup)->Unit(benchmark::kMicrosecond);

void BM_MultiIndex_ShotSlices(benchmark::State& state) {
    // Index 3 is ordered by layer, frame, shot, locator, so the markers of one shot lie next to
    // each other.
    const auto& index = PeerFilled().get<3>();
    for (auto _ : state) {
        double sum = 0;
        // The search starts from locator 0, below any real id, and so lands on the shot's first
        // marker. The walk has to test the keys itself, as the iterator would otherwise run on
        // into the next shot.
        for (int s = 0; s < kShots; ++s)
            for (auto it = index.lower_bound(boost::make_tuple(4, 0, kShotBase + 1 + s, 0));
                 it != index.end() && it->layer == 4 && it->frame == 0 && it->shot == kShotBase + 1 + s; ++it)
                sum += it->marker.x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kShots * kLocatorsPerShot);
}
BENCHMARK(BM_MultiIndex_ShotSlices)->Unit(benchmark::kMicrosecond);

void BM_MultiIndex_LocatorSlices(benchmark::State& state) {
    // Index 2 is ordered by locator, layer, frame, shot; the search tuple must follow that order,
    // so the locator comes first in it.
    const auto& index = PeerFilled().get<2>();
    for (auto _ : state) {
        double sum = 0;
        for (int l = 0; l < kLocators; ++l) {
            const int locator = kLocatorBase + 1 + l;
            // For a locator without markers, lower_bound lands on the next locator or the end, and
            // the first test stops the loop at once.
            for (auto it = index.lower_bound(boost::make_tuple(locator, 4, 0, 0));
                 it != index.end() && it->locator == locator && it->layer == 4 && it->frame == 0; ++it)
                sum += it->marker.x;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kShots * kLocatorsPerShot);
}
BENCHMARK(BM_MultiIndex_LocatorSlices)->Unit(benchmark::kMicrosecond);

void BM_MultiIndex_Contains(benchmark::State& state) {
    const auto& index = PeerFilled().get<3>();
    const auto& markers = Markers();
    for (auto _ : state) {
        int found = 0;
        // All four keys are given, so at most one entry matches, although the index type itself
        // would accept duplicates.
        for (const Entry& e : markers)
            found += index.find(boost::make_tuple(e.layer, e.frame, e.shot, e.locator)) != index.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(markers.size()));
}
BENCHMARK(BM_MultiIndex_Contains)->Unit(benchmark::kMicrosecond);

void BM_MultiIndex_Find(benchmark::State& state) {
    const auto& index = PeerFilled().get<3>();
    const auto& markers = Markers();
    for (auto _ : state) {
        double sum = 0;
        // Dereferences without comparing with end(), so each entry asked for must be in the peer,
        // as it is when both come from Markers().
        for (const Entry& e : markers)
            sum += index.find(boost::make_tuple(e.layer, e.frame, e.shot, e.locator))->marker.x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(markers.size()));
}
BENCHMARK(BM_MultiIndex_Find)->Unit(benchmark::kMicrosecond);

#endif

} // namespace
