// Writes level-one Catmull-Clark points computed by OpenSubdiv (Debian
// package libosd-dev) for a few jittered open and closed meshes, as the
// reference the smooth subdivision tests read. Not part of the build; made
// and run by hand when the meshes change:
//
//   g++ -std=c++17 -O2 OsdLevelOne.cpp -losdCPU -o /tmp/osd-level-one
//   /tmp/osd-level-one > level-one.txt
//
// Borders are smoothed as creases with their corners left smooth
// (VTX_BOUNDARY_EDGE_ONLY). Output, per mesh:
//   mesh <name> <vertex count> <face count>
//   v x y z            each vertex of the mesh
//   f n i0 ... i(n-1)  each face by vertex index
//   vp x y z           each vertex's level-one point
//   fp x y z           each face's level-one point
//   bp a b x y z       each border edge (its ends) and its level-one point
//   end
#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace OpenSubdiv;

namespace {

struct P {
    double x = 0, y = 0, z = 0;
    void Clear(void* = nullptr) { x = y = z = 0; }
    void AddWithWeight(const P& s, double w) {
        x += w * s.x;
        y += w * s.y;
        z += w * s.z;
    }
};

struct Mesh {
    std::string name;
    std::vector<P> vertices;
    std::vector<std::vector<int>> faces;
};

// A small fixed generator, so the file is the same on every machine.
struct Lcg {
    std::uint64_t state;
    double Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
    double Jitter(double amount) { return (Next() * 2 - 1) * amount; }
};

void AddQuad(Mesh& m, Lcg& rng, int a, int b, int c, int d, double triangleShare) {
    if (rng.Next() < triangleShare) {
        m.faces.push_back({a, b, c});
        m.faces.push_back({a, c, d});
    } else {
        m.faces.push_back({a, b, c, d});
    }
}

Mesh Grid(Lcg& rng) {
    Mesh m{"grid", {}, {}};
    const int nx = 5, ny = 4;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            m.vertices.push_back({i + rng.Jitter(0.2), j + rng.Jitter(0.2), rng.Jitter(0.5)});
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i;
            AddQuad(m, rng, a, a + 1, a + nx + 2, a + nx + 1, 0.3);
        }
    return m;
}

// A fan of triangles around a centre of valence seven inside a ring of
// quads, with one pentagon where two ring quads meet.
Mesh Fan(Lcg& rng) {
    Mesh m{"fan", {}, {}};
    const int n = 7;
    m.vertices.push_back({rng.Jitter(0.1), rng.Jitter(0.1), rng.Jitter(0.3)});
    for (int ring = 1; ring <= 2; ++ring)
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n + rng.Jitter(0.1);
            m.vertices.push_back({ring * std::cos(a), ring * std::sin(a), rng.Jitter(0.3)});
        }
    const int extra = static_cast<int>(m.vertices.size());
    m.vertices.push_back({2.2 * std::cos(M_PI / n), 2.2 * std::sin(M_PI / n), rng.Jitter(0.3)});
    for (int k = 0; k < n; ++k) {
        const int r1 = 1 + k, r1n = 1 + (k + 1) % n, r2 = 1 + n + k, r2n = 1 + n + (k + 1) % n;
        m.faces.push_back({0, r1, r1n});
        if (k == 0)
            m.faces.push_back({r1, r2, extra, r2n, r1n});
        else
            m.faces.push_back({r1, r2, r2n, r1n});
    }
    return m;
}

// The surface of a cube of 2 x 2 quads a side.
Mesh Box(Lcg& rng) {
    Mesh m{"box", {}, {}};
    const int n = 2;
    auto index = [](int i, int j, int k) { return (k * (n + 1) + j) * (n + 1) + i; };
    std::vector<P> all;
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                all.push_back({i - 1.0 + rng.Jitter(0.15), j - 1.0 + rng.Jitter(0.15), k - 1.0 + rng.Jitter(0.15)});
    // Only the surface vertices are kept, renumbered.
    std::vector<int> renumber(all.size(), -1);
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                if (i == 0 || j == 0 || k == 0 || i == n || j == n || k == n) {
                    renumber[static_cast<std::size_t>(index(i, j, k))] = static_cast<int>(m.vertices.size());
                    m.vertices.push_back(all[static_cast<std::size_t>(index(i, j, k))]);
                }
    auto id = [&](int i, int j, int k) { return renumber[static_cast<std::size_t>(index(i, j, k))]; };
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            // Outward loops on the six sides.
            AddQuad(m, rng, id(0, a, b), id(0, a, b + 1), id(0, a + 1, b + 1), id(0, a + 1, b), 0.25);
            AddQuad(m, rng, id(n, a, b), id(n, a + 1, b), id(n, a + 1, b + 1), id(n, a, b + 1), 0.25);
            AddQuad(m, rng, id(a, 0, b), id(a + 1, 0, b), id(a + 1, 0, b + 1), id(a, 0, b + 1), 0.25);
            AddQuad(m, rng, id(a, n, b), id(a, n, b + 1), id(a + 1, n, b + 1), id(a + 1, n, b), 0.25);
            AddQuad(m, rng, id(a, b, 0), id(a, b + 1, 0), id(a + 1, b + 1, 0), id(a + 1, b, 0), 0.25);
            AddQuad(m, rng, id(a, b, n), id(a + 1, b, n), id(a + 1, b + 1, n), id(a, b + 1, n), 0.25);
        }
    return m;
}

Mesh Torus(Lcg& rng) {
    Mesh m{"torus", {}, {}};
    const int nu = 7, nv = 5;
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const double a = 2 * M_PI * u / nu, b = 2 * M_PI * v / nv;
            const double r = 2 + 0.7 * std::cos(b);
            m.vertices.push_back({r * std::cos(a) + rng.Jitter(0.1), r * std::sin(a) + rng.Jitter(0.1),
                                  0.7 * std::sin(b) + rng.Jitter(0.1)});
        }
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            const int a = u * nv + v, b = ((u + 1) % nu) * nv + v, c = ((u + 1) % nu) * nv + (v + 1) % nv,
                      d = u * nv + (v + 1) % nv;
            AddQuad(m, rng, a, b, c, d, 0.3);
        }
    return m;
}

// A hexagonal prism: two hexagons and six quads.
Mesh Prism(Lcg& rng) {
    Mesh m{"prism", {}, {}};
    const int n = 6;
    for (int level = 0; level < 2; ++level)
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n;
            m.vertices.push_back({std::cos(a) + rng.Jitter(0.1), std::sin(a) + rng.Jitter(0.1),
                                  level * 1.5 + rng.Jitter(0.1)});
        }
    std::vector<int> bottom, top;
    for (int k = 0; k < n; ++k) {
        bottom.push_back(n - 1 - k);
        top.push_back(n + k);
        m.faces.push_back({k, (k + 1) % n, n + (k + 1) % n, n + k});
    }
    m.faces.push_back(bottom);
    m.faces.push_back(top);
    return m;
}

void Write(const Mesh& m) {
    std::vector<int> counts, indices;
    for (const auto& f : m.faces) {
        counts.push_back(static_cast<int>(f.size()));
        indices.insert(indices.end(), f.begin(), f.end());
    }
    Far::TopologyDescriptor desc;
    desc.numVertices = static_cast<int>(m.vertices.size());
    desc.numFaces = static_cast<int>(m.faces.size());
    desc.numVertsPerFace = counts.data();
    desc.vertIndicesPerFace = indices.data();
    Sdc::Options options;
    options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    std::unique_ptr<Far::TopologyRefiner> refiner(
        Factory::Create(desc, Factory::Options(Sdc::SCHEME_CATMARK, options)));
    refiner->RefineUniform(Far::TopologyRefiner::UniformOptions(1));
    std::vector<P> level1(static_cast<std::size_t>(refiner->GetLevel(1).GetNumVertices()));
    // Weights in double, so the reference holds to the last few bits.
    const P* source = m.vertices.data();
    P* target = level1.data();
    Far::PrimvarRefinerReal<double>(*refiner).Interpolate(1, source, target);
    const Far::TopologyLevel& base = refiner->GetLevel(0);

    std::printf("mesh %s %zu %zu\n", m.name.c_str(), m.vertices.size(), m.faces.size());
    for (const P& p : m.vertices)
        std::printf("v %.17g %.17g %.17g\n", p.x, p.y, p.z);
    for (const auto& f : m.faces) {
        std::printf("f %zu", f.size());
        for (int i : f)
            std::printf(" %d", i);
        std::printf("\n");
    }
    auto print = [&](const char* tag, int child) {
        const P& p = level1[static_cast<std::size_t>(child)];
        std::printf("%s %.17g %.17g %.17g\n", tag, p.x, p.y, p.z);
    };
    for (int v = 0; v < base.GetNumVertices(); ++v)
        print("vp", base.GetVertexChildVertex(v));
    for (int f = 0; f < base.GetNumFaces(); ++f)
        print("fp", base.GetFaceChildVertex(f));
    for (int e = 0; e < base.GetNumEdges(); ++e) {
        if (!base.IsEdgeBoundary(e))
            continue;
        const auto ends = base.GetEdgeVertices(e);
        const P& p = level1[static_cast<std::size_t>(base.GetEdgeChildVertex(e))];
        std::printf("bp %d %d %.17g %.17g %.17g\n", ends[0], ends[1], p.x, p.y, p.z);
    }
    std::printf("end\n");
}

} // namespace

int main() {
    Lcg rng{20261218};
    std::printf("# Level-one Catmull-Clark points by OpenSubdiv %s (OsdLevelOne.cpp)\n", "3.5");
    Write(Grid(rng));
    Write(Fan(rng));
    Write(Box(rng));
    Write(Torus(rng));
    Write(Prism(rng));
    return 0;
}
