// The ZUR container's XML side: building a document of plain elements and
// writing it, and reading a points block straight out of its section.
#include <benchmark/benchmark.h>

#include <string>

#include "zur/streams/CPlxByteSink.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/files/CPlxPointsDataBlock.h"
#include "zur/xml/CPlxXmlBuilder.h"
#include "zur/xml/CPlxXmlDocument.h"
#include "zur/xml/CPlxXmlWriter.h"
#include "zur/fuzz/ZurBlockReader.h"
#include "zur/fuzz/ZurMemoryStream.h"

using namespace AvZur;

namespace {

// Collects written output in a string, which lets the benchmarks time XML work without touching a
// disk. Plain text goes through the builder into a document, and WriteNode turns a document back
// into text through the sink. The points benchmark first writes a container from a filled manager,
// then parses it with a block reader that passes the points to a new manager.
class CStringSink final : public CPlxByteSink {
public:
    int Write(const void* bytes, int count) override
    {
        text.append(static_cast<const char*>(bytes), std::size_t(count));
        return count;
    }
    std::string text;
};

// Each element carries two attributes, a child element and an escaped ampersand, so entities are
// part of the load. For i = 7 the name stands for "Tree & 7".
std::string PlainDocument(int count)
{
    std::string text = "<?xml version=\"1.0\"?>\n<Zur.File>";
    for (int i = 0; i < count; ++i)
        text += "\n\t<Billboard\n\t\t Name=\"Tree &amp; " + std::to_string(i) +
                "\"\n\t\t X=\"1.000000\">\n\t\t<Size>2.500000</Size>\n\t</Billboard>";
    return text + "\n</Zur.File>\n";
}

void BM_BuildPlainDocument(benchmark::State& state)
{
    const std::string text = PlainDocument(int(state.range(0)));
    for (auto _ : state) {
        CZurMemoryStream source(text);
        CPlxXmlBuilder builder;
        // The document is destroyed at the end of the pass, so tearing it down is timed as well.
        auto document = builder.Build(source);
        benchmark::DoNotOptimize(document.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_BuildPlainDocument)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_WritePlainDocument(benchmark::State& state)
{
    CZurMemoryStream source(PlainDocument(int(state.range(0))));
    CPlxXmlBuilder builder;
    auto document = builder.Build(source);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new sink for each pass; a reused one would count the earlier output again in the sum.
        CStringSink sink;
        WriteNode(*document, sink);
        bytes += sink.text.size();
    }
    state.SetBytesProcessed(std::int64_t(bytes));
}
BENCHMARK(BM_WritePlainDocument)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReadPointsBlock(benchmark::State& state)
{
    CPlxMgr source;
    for (int i = 0; i < state.range(0); ++i) {
        Vector3D* p = source.GetPoints()->newZurObject(-1);
        // These steps are exact in binary: point 3 is (0.75, -1.5, 1003).
        p->x = i * 0.25;
        p->y = -i * 0.5;
        p->z = 1000.0 + i;
    }
    CPlxXmlDocument document;
    // The block refers to source, which must therefore stay alive until WriteNode has run.
    document.NewElement(document.GetKey("Zur.File"))
        ->NewElement(document.GetKey("Points"))
        ->NewBlockData(new CPlxPointsDataBlock(&source));
    CStringSink sink;
    WriteNode(document, sink);
    for (auto _ : state) {
        CPlxMgr manager;
        CZurBlockReader reader(manager);
        // The builder is given the reader, and the reader the manager, so the declarations have to
        // stand in this order.
        CPlxXmlBuilder builder(&reader);
        CZurMemoryStream stream(sink.text);
        auto built = builder.Build(stream);
        benchmark::DoNotOptimize(manager.GetPoints()->GetCount());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * sink.text.size()));
}
BENCHMARK(BM_ReadPointsBlock)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
