// The kernel's hot paths: a value request through the data server, a
// notifier published to many subscribers, and actions performed, undone and
// redone by group.
#include "kernel/data/CqvAction.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvNotifier.h"
#include "kernel/kernels/CqvSubKernel.h"
#include "kernel/data/CqvSubscriber.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Answers each request with the request's own id, so the benchmark times the route through the
// server rather than any work in a kernel.
class ServingKernel : public CqvSubKernel {
public:
    void RegisterIds() override { RegisterIdRanges(4000000, 4000007, 4000008, 4000073, 4000074, 4000086); }
    void GetValue(CqvDataControl& r) override { r.SetInt(r.GetId()); }
};

void GetValueById(benchmark::State& state) {
    CqvDataServer server;
    ServingKernel kernel;
    // The kernel is declared after the server it is attached to, so it is destroyed first.
    kernel.Attach(nullptr, &server, nullptr);
    CqvDataControl request;
    std::int32_t id = 4000009;
    for (auto _ : state) {
        request.Init(id);
        server.GetValue(request);
        benchmark::DoNotOptimize(request.GetInt());
        // Walks 64 ids, 4000009 to 4000072, then wraps; they all lie strictly between 4000008 and
        // 4000073, the second pair registered above.
        id = id == 4000072 ? 4000009 : id + 1;
    }
}
BENCHMARK(GetValueById);

class Counter : public CqvSubscriber {
public:
    void Notify(CqvNotifier&) override { ++calls; }
    long calls = 0;
};

void PublishToSubscribers(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < state.range(0); ++i) {
        counters.push_back(std::make_unique<Counter>());
        // Even counters pass -1 and odd ones 1, the value the notifier also carries; with Arg(1)
        // the only counter is a -1 one.
        counters.back()->Subscribe(5000, i % 2 == 0 ? -1 : 1);
    }
    CqvNotifier notifier(5000, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(CqvPublisher::Publish(notifier));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PublishToSubscribers)->Arg(1)->Arg(16)->Arg(256);

class Increment : public CqvAction {
public:
    explicit Increment(long* target) : m_target(target) {}
    void Do() override { ++*m_target; }
    void Undo() override { --*m_target; }

private:
    // Not owned: the counted variable belongs to the benchmark function, and only Do and Undo
    // touch it.
    long* m_target;
};

void PerformUndoRedoGroups(benchmark::State& state) {
    CqvActionManager manager(100);
    long value = 0;
    for (auto _ : state) {
        manager.BeginGroup("Edit");
        for (int i = 0; i < 10; ++i)
            manager.Perform(new Increment(&value), false);
        manager.EndGroup();
        manager.UndoGroup(0, false);
        manager.RedoGroup();
    }
    benchmark::DoNotOptimize(value);
    // One item is one action taken through all three stages, so the rate is not per call of Do or
    // Undo.
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(PerformUndoRedoGroups);

} // namespace
