// The mesh element of the project file: importing a large element (quads
// without normals, and triangles with corner normals as saved projects have
// them) beside adding the same faces through the building interface, and
// exporting a mesh beside creating the same children by hand.
#include "mesh/CqvFace.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvVertex.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "scene/objects/CsgMesh.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// An n x n grid of quads with numbers from 1.
std::unique_ptr<CqvmlMesh> GridElement(int n) {
    auto element = std::make_unique<CqvmlMesh>();
    // The bounds are inclusive because n quads need n + 1 vertices along a side: n = 1000 gives
    // 1002001 vertices. They are added row by row, and the face numbers below rely on that order.
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            CqvmlVertex* v = element->AddVertex();
            v->SetX(x);
            v->SetY(y);
        }
    }
    const int row = n + 1;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            CqvmlFace* f = element->AddFace();
            // Number of the quad's corner with the lowest x and y. For n = 2 a row has 3 vertices,
            // so the quad at x = 1, y = 1 has a = 5 and the corners 5, 6, 9 and 8, going round its
            // edge.
            const int a = y * row + x + 1;
            f->AddVertex(a);
            f->AddVertex(a + 1);
            f->AddVertex(a + row + 1);
            f->AddVertex(a + row);
        }
    }
    return element;
}

// The same grid as triangles whose corners carry normal numbers, as a saved
// project's mesh does (one normal per vertex).
std::unique_ptr<CqvmlMesh> TriangleGridElement(int n) {
    auto element = std::make_unique<CqvmlMesh>();
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            CqvmlVertex* v = element->AddVertex();
            v->SetX(x);
            v->SetY(y);
            // Small uneven heights keep the surface from being flat: x = 10, y = 10 gives 100 % 97
            // = 3 and so z = 0.003.
            v->SetZ(0.001 * ((x * y) % 97));
        }
    }
    const int row = n + 1;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const int a = y * row + x + 1;
            // Each quad is cut along the diagonal from a to a + row + 1, and both halves keep the
            // same sense of rotation. For n = 2 and a = 1 they are 1, 2, 5 and 1, 5, 4.
            const std::array<std::array<int, 3>, 2> triangles = {
                {{a, a + 1, a + row + 1}, {a, a + row + 1, a + row}}};
            for (const std::array<int, 3>& corners : triangles) {
                CqvmlFace* f = element->AddFace();
                for (int c : corners) {
                    // Vertex and normal numbers are added in step, so the two lists of a face have
                    // equal length and the same position means the same corner. Normal and vertex
                    // share one number here.
                    f->AddVertex(c);
                    f->AddNormal(c);
                }
            }
        }
    }
    return element;
}

// Imports the element once per iteration; the clean-up is not timed.
void TimeImport(benchmark::State& state, CqvmlMesh& element, std::int64_t faces) {
    for (auto _ : state) {
        // A new mesh in each iteration, so the import starts from an empty one and never adds to
        // an earlier result.
        CsgMesh mesh;
        mesh.ImportFromQvml(&element, nullptr, 0);
        benchmark::DoNotOptimize(mesh.GetFaceCount());
        state.PauseTiming();
        // Emptied while the clock stands, because the mesh's destructor runs at the end of the
        // body, after timing has resumed.
        mesh.Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * faces);
}

// The element is a temporary that lives until TimeImport returns. The face count is widened to 64
// bits before it is multiplied.
void BM_ImportFromQvml(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TimeImport(state, *GridElement(n), std::int64_t(n) * n);
}

// Two triangles for each quad: with the registered n = 708 that is 1002528 faces, close to the
// million quads of BM_ImportFromQvml.
void BM_ImportTrianglesWithNormals(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TimeImport(state, *TriangleGridElement(n), 2 * std::int64_t(n) * n);
}

// The floor: the same vertices and faces through the building interface.
void BM_AddFacesThroughBuilder(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::unique_ptr<CqvmlMesh> element = GridElement(n);
    for (auto _ : state) {
        CqvTopoMesh mesh;
        // Holds the vertices in the element's order, so the vertex with number k lies at position
        // k - 1. This table turns the numbers in a face into pointers.
        std::vector<CqvVertex*> vertices;
        vertices.reserve(static_cast<std::size_t>(element->GetVertexCount()));
        for (int i = 0; i < element->GetVertexCount(); ++i) {
            const CqvmlVertex* v = element->GetVertex(i);
            vertices.push_back(new CqvVertex(v->GetX(), v->GetY(), v->GetZ()));
        }
        // One builder and one corner list serve all the faces of an iteration. The list must be
        // cleared before each face, or it would still hold the corners of the face before.
        CqvTopoMeshAPI builder(&mesh);
        CqvCollection<CqvVertex*> chain;
        for (int k = 0; k < element->GetFaceCount(); ++k) {
            const CqvmlFace* f = element->GetFace(k);
            chain.Clear();
            for (int i = 0; i < f->GetVertexCount(); ++i)
                chain.Add(vertices[static_cast<std::size_t>(f->GetVertex(i) - 1)]);
            builder.AddFace(chain);
        }
        benchmark::DoNotOptimize(mesh.GetFaceCount());
        state.PauseTiming();
        mesh.Clear();
        state.ResumeTiming();
    }
    // The iteration count is a 64-bit number and stands first, so the whole product is computed in
    // 64 bits.
    state.SetItemsProcessed(state.iterations() * n * n);
}

void BM_ExportToQvml(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CsgMesh mesh;
    // The source mesh is built once and only read from in the loop, so its creation is not in the
    // figure.
    CqvTopoMeshCreator(&mesh.GetTopoMesh()).CreatePlane(1, n, n);
    for (auto _ : state) {
        // Each export gets an empty element; a reused one would still hold the children of the
        // earlier iterations. The options take a plain pointer, and the element stays owned here.
        auto element = std::make_unique<CqvmlMesh>();
        CsgMeshExportOptions options;
        options.mesh = element.get();
        mesh.ExportToQvml(options);
        benchmark::DoNotOptimize(element->GetFaceCount());
        state.PauseTiming();
        // Deleting the children is kept out of the time, as in BM_CreateChildren, so the two
        // figures compare creation alone.
        element.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

// The floor: the same children made directly from the mesh.
void BM_CreateChildren(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CqvTopoMesh mesh;
    CqvTopoMeshCreator(&mesh).CreatePlane(1, n, n);
    for (auto _ : state) {
        auto element = std::make_unique<CqvmlMesh>();
        CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
        for (int i = 0; i < vertices.GetCount(); ++i) {
            // The vertex's number, from 1, is noted in the vertex itself, so the face loop below
            // finds it without a search or a map. All vertices must therefore be numbered before
            // the first face is written.
            vertices[i]->stamp = i + 1;
            CqvmlVertex* v = element->AddVertex();
            v->SetX(vertices[i]->x);
            v->SetY(vertices[i]->y);
            v->SetZ(vertices[i]->z);
        }
        CqvEntityList<CqvFace>& faces = mesh.Faces();
        CqvCollection<CqvVertex*> corners;
        for (int k = 0; k < faces.GetCount(); ++k) {
            CqvmlFace* f = element->AddFace();
            corners.Clear();
            faces[k]->GetVertices(corners);
            for (int i = 0; i < corners.GetCount(); ++i)
                f->AddVertex(corners[i]->stamp);
        }
        benchmark::DoNotOptimize(element->GetFaceCount());
        state.PauseTiming();
        // The element goes while the clock stands; the mesh stays and is used again in the next
        // iteration, which overwrites the stamps with the same numbers.
        element.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n * n);
}

} // namespace

BENCHMARK(BM_ImportFromQvml)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
// 708 and not 1000, since each quad counts as two faces here.
BENCHMARK(BM_ImportTrianglesWithNormals)->Arg(708)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddFacesThroughBuilder)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportToQvml)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CreateChildren)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);
