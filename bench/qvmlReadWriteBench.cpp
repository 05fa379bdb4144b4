// Reading and writing a QVML file of one mesh with 1 M vertices and 1 M faces,
// beside the bare SAX parse of the same file with the library (the floor);
// BM_QvmlReadBesideFloor takes turns between the two and gives the ratios of
// wall time, of CPU time and of peak memory to the file's size.
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/xml/CxmlFormatter.h"

#include "bench/benchProcessMemory.h"

#include <benchmark/benchmark.h>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Sizes both the vertex loop and the face loop of the generated file, and is also the face count
// the read benchmarks check. A parse that loses faces is then reported as an error instead of
// passing for a fast read.
constexpr int kCount = 1000000;

// The generated file, removed when the program ends.
class MeshFile
{
public:
    MeshFile()
    {
        // An unset TMPDIR and an empty one are treated alike: both lead to /tmp.
        const char* tmp = std::getenv("TMPDIR");
        m_path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tf_qvml_benchXXXXXX";
        // mkstemp overwrites the six X's in place, so it needs the string's own writable buffer.
        // It also creates and opens the file; only the name is wanted here, so the descriptor is
        // closed and the stream opens the path again.
        const int fd = mkstemp(m_path.data());
        if (fd >= 0)
            close(fd);
        // Written as text directly, so building it leaves no tree in memory.
        std::ofstream out(m_path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n"
               "<QVML v=\"1.2.2\" app=\"QUARVEL\">\n<SOBJ>\n<MESH>\n";
        // The values vary, so the numbers have different lengths in the text: i = 1500 gives x =
        // 1.5, y = 998.95 and z = 52.3 (1500 % 977 = 523). z repeats every 977 vertices.
        for (int i = 0; i < kCount; ++i)
            out << "<V x=\"" << CxmlFormatter::FormatReal(i * 0.001, 0) << "\" y=\""
                << CxmlFormatter::FormatReal(1000.0 - i * 0.0007, 0) << "\" z=\""
                << CxmlFormatter::FormatReal((i % 977) * 0.1, 0) << "\"/>\n";
        // Vertex numbers in the file count from 1, hence the + 1 after each remainder. The
        // remainder wraps the last faces round to the start: i = 999999 gives the corners 1000000,
        // 1 and 2, so no face refers to a vertex that does not exist.
        for (int i = 0; i < kCount; ++i)
            out << "<F v=\"" << i % kCount + 1 << ' ' << (i + 1) % kCount + 1 << ' ' << (i + 2) % kCount + 1
                << "\" n=\"\"/>\n";
        out << "</MESH>\n</SOBJ>\n</QVML>\n";
        // Closing flushes the stream's buffer. The size is read through a second stream just below
        // and would miss the unflushed tail otherwise.
        out.close();
        // Opened at its end, the stream's position is the file's size in bytes.
        std::ifstream in(m_path, std::ios::binary | std::ios::ate);
        m_bytes = static_cast<std::int64_t>(in.tellg());
    }
    ~MeshFile() { std::remove(m_path.c_str()); }
    const std::string& Path() const { return m_path; }
    std::int64_t Bytes() const { return m_bytes; }

private:
    std::string m_path;
    // Size of the generated file, the base of the throughput figures and of the memory ratio.
    std::int64_t m_bytes = 0;
};

const MeshFile& File()
{
    // Built on the first call and shared by the benchmarks that follow. Each of them calls File()
    // ahead of its loop, so writing the two million lines never falls into a timed iteration. As a
    // static it is destroyed at program exit, which deletes the file.
    static MeshFile file;
    return file;
}

void BM_XercesSaxParseFloor(benchmark::State& state)
{
    const MeshFile& file = File();
    // Xerces must be initialised before any other call to it and terminated after the last one.
    // The inner block makes sure that the input source is destroyed and the transcoded path
    // released before Terminate.
    xercesc::XMLPlatformUtils::Initialize();
    {
        XMLCh* path = xercesc::XMLString::transcode(file.Path().c_str());
        xercesc::LocalFileInputSource source(path);
        for (auto _ : state) {
            // HandlerBase ignores the document events, so the loop measures the parser's own work.
            // Handler and parser are made anew in each iteration, which puts their set-up into the
            // floor as well.
            xercesc::HandlerBase handler;
            xercesc::SAXParser parser;
            parser.setLoadExternalDTD(false);
            parser.setDocumentHandler(&handler);
            parser.setErrorHandler(&handler);
            parser.parse(source);
            benchmark::DoNotOptimize(parser.getErrorCount());
        }
        // transcode allocates the string with the library's memory manager, so it has to go back
        // through release, not delete or free.
        xercesc::XMLString::release(&path);
    }
    xercesc::XMLPlatformUtils::Terminate();
    state.SetBytesProcessed(state.iterations() * file.Bytes());
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The process's CPU time: steadier than the wall clock on a busy machine.
double CpuSeconds()
{
    // The clock counts the time of all threads of the process. Seconds and nanoseconds are joined
    // into one number: 2 s and 500000000 ns become 2.5.
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One complete bare parse, with its own source, handler and parser, so nothing is reused between
// turns. The caller must have initialised Xerces. Returns whether the parser counted no errors;
// the count is read inside the block because the parser is gone after it.
bool ParseBare(const std::string& path)
{
    XMLCh* name = xercesc::XMLString::transcode(path.c_str());
    bool ok;
    {
        xercesc::LocalFileInputSource source(name);
        xercesc::HandlerBase handler;
        xercesc::SAXParser parser;
        parser.setLoadExternalDTD(false);
        parser.setDocumentHandler(&handler);
        parser.setErrorHandler(&handler);
        parser.parse(source);
        ok = parser.getErrorCount() == 0;
    }
    xercesc::XMLString::release(&name);
    return ok;
}

// Our read and the bare parse in turns within one run, so both see the same
// machine; the ratio is of the best of each. Peak memory of each is measured
// apart and given beside the file's size.
void BM_QvmlReadBesideFloor(benchmark::State& state)
{
    const MeshFile& file = File();
    xercesc::XMLPlatformUtils::Initialize();
    // The best times start far above any real measurement and the peaks at zero, so the first turn
    // replaces them all through min and max.
    double bestFloor = 1e300, bestRead = 1e300, peakFloor = 0, peakRead = 0;
    double cpuFloor = 1e300, cpuRead = 1e300;
    for (auto _ : state) {
        ResetPeakMemory();
        auto start = std::chrono::steady_clock::now();
        double cpuStart = CpuSeconds();
        if (!ParseBare(file.Path()))
            state.SkipWithError("the bare parse failed");
        bestFloor = std::min(bestFloor, Seconds(start));
        cpuFloor = std::min(cpuFloor, CpuSeconds() - cpuStart);
        peakFloor = std::max(peakFloor, PeakMemory());

        // Reset again between the halves, so that the read's peak is measured from its own start
        // and not from that of the bare parse.
        ResetPeakMemory();
        start = std::chrono::steady_clock::now();
        cpuStart = CpuSeconds();
        {
            auto document = std::make_unique<CqvmlDocument>();
            CqvmlParser parser;
            // The order of the two conditions matters: the project, its object and the mesh are
            // reached only after the parse has succeeded.
            if (!parser.Parse(file.Path(), document.get()) ||
                document->GetProject()->GetSceneObject(0)->GetMesh()->GetFaceCount() != kCount)
                state.SkipWithError("the generated file did not read back");
            // The figures are taken while document and parser still exist. The tree is deleted at
            // the end of this block, so its deletion does not count as reading.
            bestRead = std::min(bestRead, Seconds(start));
            cpuRead = std::min(cpuRead, CpuSeconds() - cpuStart);
            peakRead = std::max(peakRead, PeakMemory());
        }
    }
    xercesc::XMLPlatformUtils::Terminate();
    const double mib = 1024.0 * 1024.0;
    state.counters["floor_ms"] = bestFloor * 1e3;
    state.counters["read_ms"] = bestRead * 1e3;
    // Ratio of the best times: a read of 900 ms beside a floor of 300 ms gives 3. Wall and CPU
    // minima are kept separately and may come from different turns.
    state.counters["time_x_floor"] = bestRead / bestFloor;
    state.counters["floor_cpu_ms"] = cpuFloor * 1e3;
    state.counters["read_cpu_ms"] = cpuRead * 1e3;
    state.counters["cpu_x_floor"] = cpuRead / cpuFloor;
    state.counters["file_MiB"] = file.Bytes() / mib;
    state.counters["floor_peak_MiB"] = peakFloor / mib;
    state.counters["read_peak_MiB"] = peakRead / mib;
    state.counters["read_peak_x_file"] = peakRead / file.Bytes();
}

void BM_QvmlRead(benchmark::State& state)
{
    const MeshFile& file = File();
    for (auto _ : state) {
        auto document = std::make_unique<CqvmlDocument>();
        CqvmlParser parser;
        const bool ok = parser.Parse(file.Path(), document.get());
        if (!ok || document->GetProject()->GetSceneObject(0)->GetMesh()->GetFaceCount() != kCount)
            state.SkipWithError("the generated file did not read back");
        state.PauseTiming(); // deleting the tree is not part of reading
        // Only the document is deleted while the clock stands. The parser lives to the end of the
        // loop body, so its destruction is still timed.
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * file.Bytes());
}

void BM_QvmlWrite(benchmark::State& state)
{
    const MeshFile& file = File();
    CqvmlDocument document;
    CqvmlParser parser;
    // The tree is parsed once, ahead of the loop, so the iterations time formatting and file
    // output only.
    if (!parser.Parse(file.Path(), &document)) {
        state.SkipWithError("the generated file did not read");
        return;
    }
    const std::string target = file.Path() + ".out";
    for (auto _ : state) {
        // Truncating makes each iteration write the whole file anew under the same name.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        CxmlFormatter formatter(out, false);
        formatter.Write(document);
        // Closing belongs to the timed part, since it writes out what the stream still holds in
        // its buffer.
        out.close();
    }
    std::remove(target.c_str());
    // Throughput is based on the size of the file that was read, not of the one written, which
    // keeps it on the same scale as BM_QvmlRead.
    state.SetBytesProcessed(state.iterations() * file.Bytes());
}

} // namespace

// The iteration counts are fixed, so the library does not search for a count by itself with passes
// this long.
BENCHMARK(BM_XercesSaxParseFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QvmlRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QvmlWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_QvmlReadBesideFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
