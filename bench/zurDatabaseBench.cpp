// The ZUR materials and lights databases: writing and reading them.
#include <benchmark/benchmark.h>

#include <string>

#include "zur/materials/CColorNode.h"
#include "zur/files/CDBIO.h"
#include "zur/materials/CMapNode.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/streams/CPlxTokenReader.h"
#include "zur/materials/CTNode.h"
#include "zur/fuzz/ZurMemoryStream.h"

using namespace AvZur;

namespace {

// Fills a manager with a given number of materials and lights, writes it to text in memory, and
// reads that text back into new managers. Written serves both sides: it is the timed work of the
// write benchmark and the untimed source of the read benchmark. Materials go before lights in the
// one stream, so reading has to keep that order.
void FillScene(CPlxMgr& manager, int count)
{
    for (int i = 0; i < count; ++i) {
        CPlxProperty& property = *manager.GetMaterials()->newZurObject(-1);
        property.setName(("Material " + std::to_string(i)).c_str());
        property.setMapFile(("file:///C|/maps/" + std::to_string(i) + ".jpg").c_str());
        CTNode* t = property.getSurface()->newTNode();
        // The map node's former child goes when the t node takes its place.
        t->SetChild(property.getSurface()->newColorNode());
        // The shading chain is now map node, then t node, then colour node.
        property.findMapNode()->SetChild(t);
        CLight& light = *manager.GetLights()->newZurObject(-1);
        light.setKind(1);
        light.setName(("Light " + std::to_string(i)).c_str());
    }
}

std::string Written(CPlxMgr& manager)
{
    CZurMemoryStream stream;
    CPlxTextWriter writer(&manager, &stream);
    // The last two arguments are the reader and the writer; the side not in use is null.
    CDBIO io(&manager, 4, nullptr, &writer);
    io.writeMaterials();
    io.writeLights();
    return stream.bytes();
}

void BM_WriteMaterialsAndLights(benchmark::State& state)
{
    CPlxMgr manager;
    FillScene(manager, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes += Written(manager).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // An item is one material together with one light, so 2000 items stand for 4000 objects.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteMaterialsAndLights)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ReadMaterialsAndLights(benchmark::State& state)
{
    CPlxMgr source;
    FillScene(source, static_cast<int>(state.range(0)));
    const std::string text = Written(source);
    for (auto _ : state) {
        // A new manager for each pass keeps the objects of earlier passes from piling up. Its
        // construction and destruction are part of the time.
        CPlxMgr manager;
        CZurMemoryStream stream(text);
        CPlxTokenReader reader(&manager, &stream);
        CDBIO io(&manager, 4, &reader, nullptr);
        io.readMaterials();
        io.readLights();
        benchmark::DoNotOptimize(manager.GetLights()->GetCount());
    }
    // Every pass reads the same text, so the total is its size times the passes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadMaterialsAndLights)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
