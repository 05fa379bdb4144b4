// Loading a tree of 2,000 item lists (20,000 rows, ten per list, each row of
// a list naming the list of its children) through the data server, beside the
// floor: the same rows made from the same answers and appended straight into
// their containers.
#include "toolkit/lists/CgdTreeCtrl.h"
#include "toolkit/lists/CgdTreeItem.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "kernel/data/CqvItemData.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kLists = 2000;
constexpr int kRowsPerList = 10;
constexpr int kFirstList = 5000;
// Just below the list ids 5000 to 6999, so it cannot be taken for a list.
constexpr int kSelection = 4999;

// Row j of list i names list 10 i + j + 1 while there is one.
int ChildOf(int list, int row) {
    // List 0 names lists 1 to 10, list 1 names 11 to 20, and so on; row 8 of list 199 names the
    // last, 1999, and later rows get -1. Every list but the first is thus named exactly once,
    // which makes the whole a single tree.
    const int child = kRowsPerList * list + row + 1;
    return child < kLists ? kFirstList + child : -1;
}

struct Entry {
    int key;
    CqvString text;
    int child;
};

// Built once, on the first call, and shared by both benchmarks, so that making the texts stays out
// of both times as long as the first call comes before the loop.
const std::vector<std::vector<Entry>>& Answers() {
    static const std::vector<std::vector<Entry>> answers = [] {
        std::vector<std::vector<Entry>> all(kLists);
        for (int i = 0; i < kLists; ++i)
            for (int j = 0; j < kRowsPerList; ++j)
                all[i].push_back(
                    {j, CqvString("item " + std::to_string(i) + "." + std::to_string(j)), ChildOf(i, j)});
        return all;
    }();
    return answers;
}

class GeneratedLists : public CqvDataServerPart {
public:
    void RegisterIds() override {
        for (int i = 0; i < kLists; ++i)
            RegisterValueId(kFirstList + i);
        RegisterValueId(kSelection);
    }
    void GetValue(CqvDataControl& r) override {
        // Cleared before the range check, so a request for kSelection, which gives list = -1, is
        // answered with no items.
        r.ClearItems();
        const int list = r.GetId() - kFirstList;
        if (list < 0 || list >= kLists)
            return;
        for (const Entry& e : Answers()[static_cast<std::size_t>(list)])
            r.SetItem(e.key, new CqvItemData(e.text, e.child));
    }
};

void BM_TreeLoadThroughServer(benchmark::State& state) {
    ClfLookAndFeelHandler looks;
    // The order matters: locals are destroyed in reverse, so the part outlives the data server
    // that points to it, and that one outlives the widget server.
    GeneratedLists part;
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    CgdWidgetGroup::SetServer(&server);
    Answers();
    for (auto _ : state) {
        CgdTreeCtrl tree;
        tree.Create(nullptr, CqvRect(0, 0, 200, 200), 1);
        tree.BindDataIds(kSelection, kFirstList, -1);
        tree.NotifyChange(0xffff, false, false);
        const int rows = tree.GetCount();
        // The count has to cover all levels, 2,000 x 10 = 20,000 rows, not just the ten at the
        // top; otherwise the time would stand for a partial load.
        if (rows != kLists * kRowsPerList)
            state.SkipWithError("not every row loaded");
        benchmark::DoNotOptimize(rows);
    }
    // The group's server pointer refers to a local of this function, so it must be reset before
    // returning.
    CgdWidgetGroup::SetServer(nullptr);
    state.SetItemsProcessed(state.iterations() * kLists * kRowsPerList);
}
BENCHMARK(BM_TreeLoadThroughServer)->Unit(benchmark::kMillisecond);

void BM_TreeLoadFloor(benchmark::State& state) {
    const auto& answers = Answers();
    for (auto _ : state) {
        CgdItemContainer top;
        // Maps a list's number to the container its rows go into: list 0 to top, the others to the
        // row that names them.
        std::vector<CgdItemContainer*> containerOf(kLists, nullptr);
        containerOf[0] = &top;
        for (int i = 0; i < kLists; ++i) {
            // Never null here: a child's number, 10 i + j + 1, is greater than i, so the row
            // naming a list has been made before that list's turn comes.
            CgdItemContainer* into = containerOf[static_cast<std::size_t>(i)];
            for (const Entry& e : answers[static_cast<std::size_t>(i)]) {
                auto* row = new CgdTreeItem;
                row->SetKey(e.key);
                row->SetText(e.text);
                row->SetChildListId(e.child);
                row->SetListId(kFirstList + i);
                into->AddItem(row);
                // The row is itself the container of its child list. A child of -1 must be
                // skipped, as it would give an index far outside the vector.
                if (e.child >= 0)
                    containerOf[static_cast<std::size_t>(e.child - kFirstList)] = row;
            }
        }
        benchmark::DoNotOptimize(top.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kLists * kRowsPerList);
}
BENCHMARK(BM_TreeLoadFloor)->Unit(benchmark::kMillisecond);

} // namespace
