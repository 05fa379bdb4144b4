/*
 * Answers which mesh face a shot sees at a pixel by drawing the objects' triangles into a frame of
 * face ids, with reciprocal depths deciding what is nearer. PrepareShot gathers the triangles
 * once, then reuses, decodes or renders the shot's frame. BeginShot makes one frame current for
 * the point questions, and EndShot releases it into a store bounded by a byte budget. An id is a
 * face's place in m_faceList plus one; 0 is background. Batches try whole blocks and runs of
 * pixels before falling back to IdVisible for each point.
 */
#include "texture/CtxFaceIdVisibility.h"

#include "database/shots/CqvCamera.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvDisto1Camera.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "texture/CqvTxFace2D.h"
#include "texture/CtxShot.h"
#include "texture/TxOccluder.h"
#include "texture/TxWorkers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#if defined(__x86_64__)
#include <immintrin.h>
#define TX_WIDE_PATHS 1
#endif

namespace {

// Triangles are cut to this depth range before the division by z. The reciprocal depth then lies
// between 1 / 100 = 0.01 and 1 / 0.05 = 20, so a drawn pixel beats the cleared value of 0.
constexpr double kNear = 0.05, kFar = 100.0;

struct Camera3 {
    double x, y, z;
};

Camera3 Lerp(const Camera3& a, const Camera3& b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Keeps the part of the polygon on the side where sign * (z - limit) >= 0.
int ClipZ(const Camera3* in, int count, double limit, double sign, Camera3* out) {
    // Walks the edges in turn: a corner on the kept side is copied, and an edge whose ends lie on
    // different sides adds its crossing point. With da = 1 and db = -3 the crossing is at t = 1 /
    // 4. The signs differ there, so da - db is not 0. The output order follows the input, so the
    // polygon stays convex and can be drawn as a fan.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const Camera3& a = in[i];
        const Camera3& b = in[(i + 1) % count];
        const double da = sign * (a.z - limit), db = sign * (b.z - limit);
        if (da >= 0.0)
            out[n++] = a;
        if ((da >= 0.0) != (db >= 0.0))
            out[n++] = Lerp(a, b, da / (da - db));
    }
    return n;
}

// Whether an edge function of exactly 0 counts as inside: one of the two
// directions of a shared edge, so that its pixels go to one triangle only.
bool OwnsEdge(double dx, double dy) {
    // Two triangles with the same turning sense run along their shared edge in opposite
    // directions. If one has dy = 2 it owns the edge, and its neighbour with dy = -2 does not; on
    // a level edge the sign of dx decides.
    return dy > 0.0 || (dy == 0.0 && dx < 0.0);
}

int FloorIndex(double v, int size) {
    // The clamp has to come before the conversion, because a corner projected far outside would
    // not fit an int. For size 100 a value of 1e12 becomes 100 and -7.3 becomes -1; the caller
    // then cuts the result to the frame.
    return static_cast<int>(std::floor(std::clamp(v, -1.0, static_cast<double>(size))));
}

int CeilIndex(double v, int size) {
    return static_cast<int>(std::ceil(std::clamp(v, -1.0, static_cast<double>(size))));
}

// Coded frames of a large mesh take a few megabytes each.
constexpr std::size_t kDefaultKeptBudget = std::size_t(256) << 20;

#if defined(TX_WIDE_PATHS)
bool HasWideRegisters();

// One triangle's pixels x0 to x1 of four rows at once, row l's edge values
// at x0 in e[k][l] (AVX2 without fused multiply-add: each lane the same
// operations in the same order as a row of RenderRows, so the same depths
// and the same frame). Along a row the values are chains of subtractions,
// each waiting for the last; four rows side by side keep them apart.
__attribute__((target("avx2"))) void DrawFourRows(const double (&e)[3][4], const double ey[3],
                                                  const bool owns[3], const double z[3], int x0, int x1,
                                                  std::uint32_t id, std::uint32_t* const ids[4],
                                                  float* const depth[4]) {
    __m256d e0 = _mm256_loadu_pd(e[0]), e1 = _mm256_loadu_pd(e[1]), e2 = _mm256_loadu_pd(e[2]);
    const __m256d step0 = _mm256_set1_pd(ey[0]), step1 = _mm256_set1_pd(ey[1]), step2 = _mm256_set1_pd(ey[2]);
    const __m256d za = _mm256_set1_pd(z[0]), zb = _mm256_set1_pd(z[1]), zd = _mm256_set1_pd(z[2]);
    const __m256d zero = _mm256_setzero_pd(), all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    // A value of 0 on an edge a triangle does not own leaves the pixel.
    const __m256d notOwned0 = owns[0] ? zero : all, notOwned1 = owns[1] ? zero : all,
                  notOwned2 = owns[2] ? zero : all;
    for (int x = x0; x <= x1; ++x) {
        // A lane is inside when none of its three edge values is negative. Values of exactly 0
        // pass here and are sorted out by the ownership masks that follow.
        const __m256d in = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(e0, zero, _CMP_GE_OQ), _mm256_cmp_pd(e1, zero, _CMP_GE_OQ)),
            _mm256_cmp_pd(e2, zero, _CMP_GE_OQ));
        const __m256d left =
            _mm256_or_pd(_mm256_or_pd(_mm256_and_pd(_mm256_cmp_pd(e0, zero, _CMP_EQ_OQ), notOwned0),
                                      _mm256_and_pd(_mm256_cmp_pd(e1, zero, _CMP_EQ_OQ), notOwned1)),
                         _mm256_and_pd(_mm256_cmp_pd(e2, zero, _CMP_EQ_OQ), notOwned2));
        // Keeps the lanes that are inside and not left out by ownership, one bit per row. A mask
        // of 0101 stands for rows 0 and 2; the loop below takes the lowest set bit and clears it,
        // so it runs once per covered pixel.
        int drawn = _mm256_movemask_pd(_mm256_andnot_pd(left, in));
        if (drawn != 0) {
            // The products are added in the order RenderRows uses and rounded to float afterwards.
            // Another order could round differently, and rows drawn singly and rows drawn in fours
            // would then disagree about which of two close faces wins.
            const __m256d d = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(e0, za), _mm256_mul_pd(e1, zb)),
                                            _mm256_mul_pd(e2, zd));
            alignas(16) float depths[4];
            _mm_store_ps(depths, _mm256_cvtpd_ps(d));
            for (; drawn != 0; drawn &= drawn - 1) {
                const int l = __builtin_ctz(static_cast<unsigned>(drawn));
                // Nearer wins; an equal depth keeps the face drawn first.
                if (depths[l] > depth[l][x]) {
                    // Depths are reciprocal, so the larger number is the nearer surface.
                    depth[l][x] = depths[l];
                    ids[l][x] = id;
                }
            }
        }
        // The edge value is ex * (y - fromY) - ey * (x - fromX), so a step of one pixel to the
        // right takes off ey.
        e0 = _mm256_sub_pd(e0, step0);
        e1 = _mm256_sub_pd(e1, step1);
        e2 = _mm256_sub_pd(e2, step2);
    }
}

// Whether the n ids from p are all id, eight at a time.
__attribute__((target("avx2"))) bool AllIdsWide(const std::uint32_t* p, int n, std::uint32_t id) {
    const __m256i want = _mm256_set1_epi32(static_cast<int>(id));
    const auto same = [&](const std::uint32_t* q) __attribute__((target("avx2"))) {
        return _mm256_movemask_epi8(
                   _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)), want)) == -1;
    };
    // n must be at least 8, or the final load would start before p. For n = 20 the loop checks ids
    // 0 to 15 and the final load covers 12 to 19.
    int k = 0;
    for (; k + 8 <= n; k += 8)
        if (!same(p + k))
            return false;
    // The last eight again, overlapping those done.
    return k == n || same(p + n - 8);
}
#endif

// Whether the n ids from p are all id.
bool AllIds(const std::uint32_t* p, int n, std::uint32_t id, bool wide) {
#if defined(TX_WIDE_PATHS)
    // Fewer than eight ids go to the plain loop, since AllIdsWide reads eight at a time.
    if (wide && n >= 8)
        return AllIdsWide(p, n, id);
#endif
    (void)wide;
    for (int k = 0; k < n; ++k)
        if (p[k] != id)
            return false;
    return true;
}

} // namespace

CtxFaceIdVisibility::CtxFaceIdVisibility(const std::vector<CsgMesh*>& objects)
    : m_objects(objects), m_keptBudget(kDefaultKeptBudget), m_threadCount(AvailableCores(kMostExtractionWorkers)) {}

void CtxFaceIdVisibility::SetThreadCount(int count) {
    // The worker counts are clamped between 1 and this number, and std::clamp needs its upper
    // bound not to be below the lower one.
    m_threadCount = std::max(count, 1);
}

CtxFaceIdVisibility::~CtxFaceIdVisibility() = default;

// Finds the face in an open-addressed table: the address is hashed to a slot, and the search steps
// on until it meets the face or an empty slot. An unknown face therefore gets an empty slot, whose
// id is 0, and Gather fills that same slot to add it. The table must not be empty and must keep a
// free slot, or the search would not end.
std::size_t CtxFaceIdVisibility::SlotOf(const CqvFace* face) const {
    std::size_t slot =
        static_cast<std::size_t>(
            (reinterpret_cast<std::uintptr_t>(face) >> 4) * std::uint64_t(0x9E3779B97F4A7C15) >> 20) &
        m_faceIdMask;
    // The mask wraps the search round the end: in a table of 16 slots, slot 15 is followed by slot
    // 0.
    while (m_faceIds[slot].first != nullptr && m_faceIds[slot].first != face)
        slot = (slot + 1) & m_faceIdMask;
    return slot;
}

// Builds what every rendering shares: the id table, the face list and the triangles in world
// coordinates. The positions are copied with the transform the object has at this moment, so later
// frames draw the triangles as they were gathered here.
void CtxFaceIdVisibility::Gather() {
    m_gathered = true;
    std::size_t faceCount = 0;
    for (CsgMesh* object : m_objects)
        if (object != nullptr)
            faceCount += static_cast<std::size_t>(object->GetFaces().GetCount());
    // At most half full.
    std::size_t size = 16;
    // The size stays a power of two so that size - 1 works as a bit mask. 100 faces need at least
    // 200 slots and get 256.
    while (size < 2 * faceCount)
        size *= 2;
    m_faceIds.assign(size, {nullptr, 0});
    m_faceIdMask = size - 1;
    std::vector<CqvVertex*> corners;
    for (CsgMesh* object : m_objects) {
        if (object == nullptr)
            continue;
        const double* t = object->GetTopoMesh().worldTransform;
        const auto world = [t](const CqvVertex* v, double* p) {
            // The transform is stored column by column: elements 0 to 2 multiply x, 4 to 6
            // multiply y, 8 to 10 multiply z, and 12 to 14 are the translation.
            for (int r = 0; r < 3; ++r)
                p[r] = t[r] * v->x + t[4 + r] * v->y + t[8 + r] * v->z + t[12 + r];
        };
        CqvEntityList<CqvFace>& faces = object->GetFaces();
        for (int f = 0; f < faces.GetCount(); ++f) {
            corners.clear();
            faces[f]->GetVerticesInto(corners);
            auto& entry = m_faceIds[SlotOf(faces[f])];
            if (entry.first == nullptr) {
                // The face is appended before the size is read, so the first face gets id 1 and 0
                // stays free for background. A face met a second time keeps its first id.
                m_faceList.push_back(faces[f]);
                m_firstTriangle.push_back(UINT32_MAX);
                entry = {faces[f], static_cast<std::uint32_t>(m_faceList.size())};
            }
            // The first triangle is noted before the fan is added. Faces with fewer than three
            // corners keep UINT32_MAX and still have an id, though nothing of them is drawn.
            const std::uint32_t id = entry.second;
            if (corners.size() >= 3 && m_firstTriangle[id - 1] == UINT32_MAX)
                m_firstTriangle[id - 1] = static_cast<std::uint32_t>(m_triangles.size());
            // A polygon is drawn as the fan of its first corner.
            for (std::size_t k = 2; k < corners.size(); ++k) {
                // A face of five corners gives the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
                // They are stored one after another, which CrossesSight relies on to find all of
                // them from the first.
                Triangle tri{id, {}};
                world(corners[0], tri.p[0]);
                world(corners[k - 1], tri.p[1]);
                world(corners[k], tri.p[2]);
                m_triangles.push_back(tri);
            }
        }
    }
}

// Collects everything a frame depends on besides the mesh: the projection rows, the intrinsic
// values and the size. PrepareShot compares this with the view of a stored frame to decide whether
// that frame still holds, so anything new that influences the drawing has to be part of it.
CtxFaceIdVisibility::View CtxFaceIdVisibility::ViewOf(CqvShot* shot, int width, int height) const {
    CqvDisto1Camera camera;
    CqvCamera(shot->GetCamera()).GetDisto1Camera(camera, -1);
    const CqvMatrix34& m = camera.GetProjectionMatrix();
    const CqvMatrix23 k = camera.GetIntrinsic();
    View view;
    const double values[12] = {m.a00, m.a01, m.a02, m.a03, m.a10, m.a11, m.a12, m.a13, m.a20, m.a21, m.a22, m.a23};
    std::copy(values, values + 12, view.m);
    // The five values map a camera point to pixels as x = k[0] * X / Z + k[1] * Y / Z + k[2] and y
    // = k[3] * Y / Z + k[4].
    view.k[0] = k.a00;
    view.k[1] = k.a01;
    view.k[2] = k.a02;
    view.k[3] = k.a11;
    view.k[4] = k.a12;
    view.width = width;
    view.height = height;
    return view;
}

void CtxFaceIdVisibility::Render(Frame& frame) {
    const std::size_t size = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    // Sized here without clearing: the workers clear their own rows, so
    // each fresh page is faulted in and cleared once, on the thread that
    // draws it.
    frame.ids.resize(size);
    frame.faceList = &m_faceList;
    // One depth buffer serves all renderings; it is not part of the frame, so depths are gone once
    // the next frame is drawn. Later depth questions are answered from the face planes instead.
    m_depth.resize(size);
    ++m_renders;
    // Each triangle is set up once, by the worker of its run of triangles;
    // then workers draw every set-up triangle into their own blocks of rows.
    // Each pixel meets the triangles in the same order, so the frame is the
    // same whatever the number of workers.
    const int workers = std::clamp((frame.height + 15) >> 4, 1, m_threadCount);
    m_screen.resize(static_cast<std::size_t>(workers));
    const std::size_t triangles = m_triangles.size();
    RunWorkers(workers, [this, &frame, workers, triangles](int t) {
        // The runs follow each other without gaps. Ten triangles and four workers give the bounds
        // 0, 2, 5, 7 and 10, so reading the lists in worker order gives back the order of
        // m_triangles.
        const std::size_t first = triangles * static_cast<std::size_t>(t) / static_cast<std::size_t>(workers);
        const std::size_t last = triangles * static_cast<std::size_t>(t + 1) / static_cast<std::size_t>(workers);
        SetUpTriangles(frame, first, last, m_screen[static_cast<std::size_t>(t)]);
    });
    // The second pass reads the lists of all workers, so it can start only after the first pass
    // has finished.
    RunWorkers(workers, [this, &frame, workers](int t) { RenderRows(frame, t, workers); });
}

// Turns world triangles into screen triangles: to camera space, clipped in depth, projected, and
// fitted with edge functions and reciprocal depths ready for RenderRows. A clipped triangle may
// become several. It writes nothing but out, so workers can run it side by side on lists of their
// own.
void CtxFaceIdVisibility::SetUpTriangles(const Frame& frame, std::size_t first, std::size_t last,
                                         std::vector<ScreenTriangle>& out) const {
    out.clear();
    struct {
        double a00, a01, a02, a03, a10, a11, a12, a13, a20, a21, a22, a23;
    } const m{frame.view.m[0], frame.view.m[1], frame.view.m[2],  frame.view.m[3],
              frame.view.m[4], frame.view.m[5], frame.view.m[6],  frame.view.m[7],
              frame.view.m[8], frame.view.m[9], frame.view.m[10], frame.view.m[11]};
    struct {
        double a00, a01, a02, a11, a12;
    } const k{frame.view.k[0], frame.view.k[1], frame.view.k[2], frame.view.k[3], frame.view.k[4]};
    const int width = frame.width, height = frame.height;
    for (std::size_t index = first; index < last; ++index) {
        const Triangle& tri = m_triangles[index];
        // Each clipping plane adds at most one corner to a convex polygon: three corners become at
        // most four, then at most five, which fit in mid and clipped.
        Camera3 in[3], mid[5], clipped[6];
        for (int c = 0; c < 3; ++c) {
            const double* p = tri.p[c];
            in[c] = {m.a00 * p[0] + m.a01 * p[1] + m.a02 * p[2] + m.a03,
                     m.a10 * p[0] + m.a11 * p[1] + m.a12 * p[2] + m.a13,
                     m.a20 * p[0] + m.a21 * p[1] + m.a22 * p[2] + m.a23};
        }
        int count = 3;
        const Camera3* polygon = in;
        // Most of the work is saved when all corners lie in range. The test is written as a
        // negation so that a NaN depth takes the clipping branch; the area test further down then
        // rejects what is not finite.
        if (!(in[0].z >= kNear && in[1].z >= kNear && in[2].z >= kNear && in[0].z <= kFar &&
              in[1].z <= kFar && in[2].z <= kFar)) {
            count = ClipZ(in, 3, kNear, 1.0, mid);
            count = count >= 3 ? ClipZ(mid, count, kFar, -1.0, clipped) : 0;
            polygon = clipped;
        }
        if (count < 3)
            continue;
        double sx[6], sy[6], iz[6];
        for (int c = 0; c < count; ++c) {
            const Camera3& v = polygon[c];
            // The reciprocal of z, unlike z itself, varies linearly across the projected triangle,
            // so a weighted sum of the corner values gives the exact depth at a pixel. Clipping
            // has already kept z away from 0.
            iz[c] = 1.0 / v.z;
            sx[c] = k.a00 * v.x * iz[c] + k.a01 * v.y * iz[c] + k.a02;
            sy[c] = k.a11 * v.y * iz[c] + k.a12;
        }
        for (int c = 2; c < count; ++c) {
            int a = 0, b = c - 1, d = c;
            // Twice the signed area of the projected triangle; the sign tells its turning sense.
            double area = (sx[b] - sx[a]) * (sy[d] - sy[a]) - (sx[d] - sx[a]) * (sy[b] - sy[a]);
            if (!(area != 0.0) || !std::isfinite(area))
                continue;
            if (area < 0.0) {
                // Both turning senses are drawn, so a face is seen from either side. Exchanging
                // two corners makes the area positive, and the inside then has edge values that
                // are not negative. The ownership rule also depends on this common sense of
                // turning.
                std::swap(b, d);
                area = -area;
            }
            ScreenTriangle s;
            s.id = tri.id;
            // Pixels sample whole-number positions, so the box runs from the lowest whole number
            // inside to the highest. A triangle from x = 2.3 to 5.7 covers columns 3 to 5; one
            // from 2.3 to 2.8 covers none and is dropped below.
            s.x0 = std::max(0, CeilIndex(std::min({sx[a], sx[b], sx[d]}), width));
            s.x1 = std::min(width - 1, FloorIndex(std::max({sx[a], sx[b], sx[d]}), width));
            s.y0 = std::max(0, CeilIndex(std::min({sy[a], sy[b], sy[d]}), height));
            s.y1 = std::min(height - 1, FloorIndex(std::max({sy[a], sy[b], sy[d]}), height));
            if (s.x0 > s.x1 || s.y0 > s.y1)
                continue;
            // Edge e runs from corner from[e] to corner to[e] and weighs the corner opposite.
            const int from[3] = {b, d, a}, to[3] = {d, a, b}, opposite[3] = {a, b, d};
            for (int e = 0; e < 3; ++e) {
                s.ex[e] = sx[to[e]] - sx[from[e]];
                s.ey[e] = sy[to[e]] - sy[from[e]];
                s.owns[e] = OwnsEdge(s.ex[e], s.ey[e]);
                // The edge's value at pixel (x0, y0), from which RenderRows steps. For corners (0,
                // 0), (4, 0) and (0, 4) the values at pixel (1, 1) are 8, 4 and 4, which add up to
                // the doubled area of 16.
                s.start[e] = s.ex[e] * (s.y0 - sy[from[e]]) - s.ey[e] * (s.x0 - sx[from[e]]);
            }
            const double inverse = 1.0 / area;
            // Dividing by the doubled area turns the edge values into weights that add up to 1:
            // values of 8, 4 and 4 out of 16 weigh the opposite corners 0.5, 0.25 and 0.25. Doing
            // it here saves a division at each pixel.
            s.z[0] = iz[opposite[0]] * inverse;
            s.z[1] = iz[opposite[1]] * inverse;
            s.z[2] = iz[opposite[2]] * inverse;
            out.push_back(s);
        }
    }
}

// Clears and draws the rows that belong to one worker. Rows are dealt out in blocks of 16, and no
// row belongs to two workers, so the ids and depths are written without locks.
void CtxFaceIdVisibility::RenderRows(Frame& frame, int worker, int workers) {
    constexpr int kBlockShift = 4;
    // With three workers, rows 0 to 15 go to worker 0, 16 to 31 to worker 1, and rows 48 to 63 to
    // worker 0 again. Dealing them out this way spreads a crowded part of the image over the
    // workers.
    const auto mine = [worker, workers](int y) { return (y >> kBlockShift) % workers == worker; };
    for (int y = 0; y < frame.height; ++y)
        if (mine(y)) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width);
            std::fill_n(frame.ids.data() + row, frame.width, 0u);
            // A reciprocal depth of 0 is infinitely far, so any triangle drawn wins against it.
            std::fill_n(m_depth.data() + row, frame.width, 0.0f);
        }
    const int width = frame.width;
#if defined(TX_WIDE_PATHS)
    const bool wide = HasWideRegisters();
#endif
    // The lists are read in worker order, which is the order of the triangles. Since equal depths
    // keep the first face, changing this order could change the frame.
    for (const std::vector<ScreenTriangle>& run : m_screen)
        for (const ScreenTriangle& s : run) {
            const double za = s.z[0], zb = s.z[1], zd = s.z[2];
            for (int y = s.y0; y <= s.y1; ++y) {
                if (!mine(y))
                    continue;
#if defined(TX_WIDE_PATHS)
                // Four rows of one block at once.
                if (wide && y + 3 <= s.y1 && (y >> kBlockShift) == ((y + 3) >> kBlockShift)) {
                    // All four rows must lie in one block, because the next block may belong to
                    // another worker. A triangle starting at row 14 has rows 14 and 15 drawn
                    // singly, and the groups of four begin at row 16.
                    double e[3][4];
                    std::uint32_t* ids[4];
                    float* depth[4];
                    for (int l = 0; l < 4; ++l) {
                        for (int k = 0; k < 3; ++k)
                            e[k][l] = s.start[k] + s.ex[k] * (y + l - s.y0);
                        const std::size_t row =
                            static_cast<std::size_t>(y + l) * static_cast<std::size_t>(width);
                        ids[l] = frame.ids.data() + row;
                        depth[l] = m_depth.data() + row;
                    }
                    DrawFourRows(e, s.ey, s.owns, s.z, s.x0, s.x1, s.id, ids, depth);
                    // The loop's own increment adds the fourth row.
                    y += 3;
                    continue;
                }
#endif
                // Each row starts afresh from the values at (x0, y0) instead of stepping down from
                // the row above, so rounding does not build up from row to row and the result does
                // not depend on which rows this worker skipped.
                double e0 = s.start[0] + s.ex[0] * (y - s.y0), e1 = s.start[1] + s.ex[1] * (y - s.y0),
                       e2 = s.start[2] + s.ex[2] * (y - s.y0);
                const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
                for (int x = s.x0; x <= s.x1; ++x, e0 -= s.ey[0], e1 -= s.ey[1], e2 -= s.ey[2]) {
                    if (e0 < 0.0 || e1 < 0.0 || e2 < 0.0)
                        continue;
                    // A pixel exactly on an edge is drawn only by the triangle that owns the edge.
                    if ((e0 == 0.0 && !s.owns[0]) || (e1 == 0.0 && !s.owns[1]) || (e2 == 0.0 && !s.owns[2]))
                        continue;
                    // The depth is compared as a float, as in DrawFourRows, so faces whose depths
                    // differ by less than a float can hold count as equal.
                    const float depth = static_cast<float>(e0 * za + e1 * zb + e2 * zd);
                    const std::size_t at = row + static_cast<std::size_t>(x);
                    // Nearer wins; an equal depth keeps the face drawn first.
                    if (depth > m_depth[at]) {
                        m_depth[at] = depth;
                        frame.ids[at] = s.id;
                    }
                }
            }
        }
}

// Makes the shot's frame available by the cheapest way that is valid: the whole frame from an
// earlier release, the coded frame, or a new rendering. Returns false without changing anything
// when the shot is null, already prepared, or the size is not positive.
bool CtxFaceIdVisibility::PrepareShot(CqvShot* shot, int width, int height, int) {
    if (shot == nullptr || m_frames.count(shot) != 0 || width <= 0 || height <= 0)
        return false;
    if (!m_gathered)
        Gather();
    const View view = ViewOf(shot, width, height);
    std::unique_ptr<Frame> frame;
    if (const auto whole = m_keptFrames.find(shot); whole != m_keptFrames.end()) {
        // The frame leaves the store either way. With an unchanged view it is ready for use;
        // otherwise only its memory is used again, and its contents are replaced below.
        frame = std::move(whole->second);
        m_keptFrames.erase(whole);
        if (frame->view == view) {
            // As it was released: ids, blocks, drawn faces and planes.
            if (shot == m_current)
                m_currentFrame = frame.get();
            m_frames[shot] = std::move(frame);
            return true;
        }
    }
    // The last released frame that was not kept whole lends its buffers, which saves allocating a
    // new image.
    if (frame == nullptr)
        frame = std::move(m_spare);
    if (frame == nullptr)
        frame = std::make_unique<Frame>();
    frame->width = width;
    frame->height = height;
    frame->view = view;
    frame->faceList = &m_faceList;
    const auto kept = m_kept.find(shot);
    // One entry more than there are faces, because ids start at 1. This must come before the frame
    // is filled, since both branches below only set marks.
    frame->drawn.assign(m_faceList.size() + 1, 0);
    if (kept != m_kept.end() && kept->second.view == view) {
        Decode(kept->second, *frame);
        frame->uniform = kept->second.uniform;
        frame->solid = kept->second.solid;
        // The coded form does not hold the number of block columns, so it is worked out again,
        // rounded up: a partly filled last block counts as one.
        frame->blockColumns = (width + (1 << Frame::kBlockShift) - 1) >> Frame::kBlockShift;
        const tx::LargeVector<std::uint32_t>& runs = kept->second.runs;
        // Runs are pairs of id and length, so every second entry is an id that is drawn somewhere.
        // This gives the same marks as ComputeUniformBlocks without reading the pixels.
        for (std::size_t r = 0; r + 1 < runs.size(); r += 2)
            if (runs[r] < frame->drawn.size())
                frame->drawn[runs[r]] = 1;
    } else {
        // The camera or size has changed since the frame was coded; dropping the entry also gives
        // its bytes back to the budget.
        if (kept != m_kept.end())
            m_kept.erase(kept);
        Render(*frame);
        // Reads the ids, so it has to follow Render.
        ComputeUniformBlocks(*frame);
    }
    // The planes are not part of the coded form and are computed for decoded and rendered frames
    // alike.
    ComputePlanes(*frame);
    if (shot == m_current)
        m_currentFrame = frame.get();
    // The map takes the frame over, but the frame object itself does not move, so the pointer in
    // m_currentFrame stays valid.
    m_frames[shot] = std::move(frame);
    return true;
}

// Summarises the frame in square blocks. solid holds the one id, 0 included, that fills a block,
// or kMixed. uniform holds a face id only when the ring of one pixel around the block shows that
// face too, and 0 otherwise. Also marks each face that is drawn at all. The first lets a question
// be refused at once, the second lets it be granted.
void CtxFaceIdVisibility::ComputeUniformBlocks(Frame& frame) const {
    constexpr int kBlock = 1 << Frame::kBlockShift;
    const int columns = (frame.width + kBlock - 1) >> Frame::kBlockShift;
    const int rows = (frame.height + kBlock - 1) >> Frame::kBlockShift;
    frame.blockColumns = columns;
    frame.uniform.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
    frame.solid.assign(frame.uniform.size(), Frame::kMixed);
    // A worker gets about eight rows of blocks or more: 20 rows of blocks give two workers.
    const int workers = std::clamp(rows / 8, 1, m_threadCount);
    // The faces drawn, per worker into a list of its own, from the rows of
    // its blocks while the blocks' tests have them in the cache.
    std::vector<std::vector<unsigned char>> drawn(static_cast<std::size_t>(workers));
#if defined(TX_WIDE_PATHS)
    const bool wide = HasWideRegisters();
#else
    const bool wide = false;
#endif
    const auto job = [&](int t) {
        std::vector<unsigned char>& mine = drawn[static_cast<std::size_t>(t)];
        // Lists of their own keep the workers from writing to the same entry; they are merged once
        // all have finished.
        mine.assign(frame.drawn.size(), 0);
        for (int by = t; by < rows; by += workers) {
            // The blocks themselves, ring left out.
            const int top = by * kBlock, bottom = std::min(top + kBlock, frame.height);
            {
                // Faces cover runs of pixels: only a change of id is marked.
                const std::uint32_t* ids = frame.ids.data() + static_cast<std::size_t>(top) * frame.width;
                const std::size_t count = static_cast<std::size_t>(bottom - top) * frame.width;
                // No face has this id, so the first pixel always counts as a change, background
                // included.
                std::uint32_t previous = UINT32_MAX;
                for (std::size_t at = 0; at < count;) {
                    // Eight at once along a run.
                    if (at + 8 <= count && AllIds(ids + at, 8, previous, wide)) {
                        at += 8;
                        continue;
                    }
                    if (const std::uint32_t id = ids[at]; id != previous) {
                        previous = id;
                        if (id < mine.size())
                            mine[id] = 1;
                    }
                    ++at;
                }
            }
            for (int bx = 0; bx < columns; ++bx) {
                const int left = bx * kBlock, right = std::min(left + kBlock, frame.width);
                const std::uint32_t id = frame.IdAt(left, top);
                bool same = true;
                for (int r = top; r < bottom && same; ++r)
                    same = AllIds(frame.ids.data() + static_cast<std::size_t>(r) * frame.width + left,
                                  right - left, id, wide);
                if (same)
                    frame.solid[static_cast<std::size_t>(by) * columns + bx] = id;
            }
            // A position in the block reads the pixels one step around its own, so the ring
            // belongs to the test. Block 1 is checked from pixel kBlock - 1 to 2 * kBlock. At the
            // image border the ring is cut, as the reads are.
            const int r0 = std::max(by * kBlock - 1, 0), r1 = std::min(by * kBlock + kBlock, frame.height - 1);
            for (int bx = 0; bx < columns; ++bx) {
                const int c0 = std::max(bx * kBlock - 1, 0), c1 = std::min(bx * kBlock + kBlock, frame.width - 1);
                const std::uint32_t id = frame.IdAt(c0, r0);
                // Background blocks keep the value 0, which in uniform means that no single face
                // fills the block. A reader has to rule out id 0 before comparing.
                bool same = id != 0;
                for (int r = r0; r <= r1 && same; ++r)
                    same = AllIds(frame.ids.data() + static_cast<std::size_t>(r) * frame.width + c0,
                                  c1 - c0 + 1, id, wide);
                if (same)
                    frame.uniform[static_cast<std::size_t>(by) * columns + bx] = id;
            }
        }
    };
    RunWorkers(workers, job);
    // A face counts as drawn when at least one worker has met it.
    for (const std::vector<unsigned char>& mine : drawn)
        for (std::size_t id = 0; id < mine.size(); ++id)
            frame.drawn[id] |= mine[id];
}

// Writes the runs back as pixels, several workers at once. For each block of kDecodeRows rows the
// coded form tells where decoding can start, so a worker need not read the runs of the blocks
// before its own.
void CtxFaceIdVisibility::Decode(const Kept& kept, Frame& frame) const {
    const std::size_t size = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    frame.ids.resize(size);
    const std::size_t blockPixels =
        static_cast<std::size_t>(kDecodeRows) * static_cast<std::size_t>(frame.width);
    const std::size_t blocks = kept.blocks.size() / 2;
    const std::uint32_t* runs = kept.runs.data();
    const std::size_t runCount = kept.runs.size();
    const auto job = [&](int t, int workers) {
        for (std::size_t b = static_cast<std::size_t>(t); b < blocks;
             b += static_cast<std::size_t>(workers)) {
            const std::size_t start = b * blockPixels, stop = std::min(size, start + blockPixels);
            // The pair names the entry of the run in which the block starts and how many of its
            // pixels lie before the block. With blocks of 40 pixels and runs of 30 and 25, block 1
            // starts at entry 2 with 10 pixels skipped.
            std::size_t r = kept.blocks[2 * b], skip = kept.blocks[2 * b + 1];
            std::uint32_t* out = frame.ids.data() + start;
            for (std::size_t left = stop - start; left > 0 && r + 1 < runCount; r += 2, skip = 0) {
                // A run that reaches past the block is cut here, and the next block's worker
                // writes the rest. Only the first run of a block is shortened by skip.
                const std::size_t n = std::min<std::size_t>(runs[r + 1] - skip, left);
                out = std::fill_n(out, n, runs[r]);
                left -= n;
            }
        }
    };
    const int workers =
        static_cast<int>(std::clamp<std::size_t>(blocks, 1, static_cast<std::size_t>(m_threadCount)));
    RunWorkers(workers, [&](int t) { job(t, workers); });
}

// Stores the frame as runs of equal ids with the entry points that Decode needs. When the budget
// has no room the frame is simply not stored, and the shot is rendered again when next prepared.
void CtxFaceIdVisibility::Keep(CqvShot* shot, const Frame& frame) {
    // A coded form of the same view already describes these pixels.
    if (const auto kept = m_kept.find(shot); kept != m_kept.end() && kept->second.view == frame.view)
        return;
    m_runs.clear();
    // Coded frames of a mesh's faces take about one run per six pixels.
    m_runs.reserve(frame.ids.size() / 4);
    m_blocks.clear();
    const std::uint32_t* ids = frame.ids.data();
    const std::size_t size = frame.ids.size();
    const std::size_t blockPixels =
        static_cast<std::size_t>(kDecodeRows) * static_cast<std::size_t>(frame.width);
    std::size_t nextBlock = 0;
    // Runs go on across row ends, since the image is coded as one long line of pixels.
    for (std::size_t at = 0; at < size;) {
        std::size_t end = at + 1;
        while (end < size && ids[end] == ids[at])
            ++end;
        // Notes each block that starts inside this run. The run has not been appended yet, so the
        // size of m_runs is the entry it is about to take. A long run can hold the starts of
        // several blocks.
        for (; nextBlock < end; nextBlock += blockPixels) {
            m_blocks.push_back(m_runs.size());
            m_blocks.push_back(nextBlock - at);
        }
        m_runs.push_back(ids[at]);
        m_runs.push_back(static_cast<std::uint32_t>(end - at));
        at = end;
    }
    // The size is known only after coding, so the runs are built in scratch lists and copied once
    // they are known to fit.
    if (GetKeptFrameBytes() + m_runs.size() * sizeof(std::uint32_t) + m_blocks.size() * sizeof(std::size_t) >
        m_keptBudget)
        return;
    Kept& kept = m_kept[shot];
    kept.view = frame.view;
    kept.runs.assign(m_runs.begin(), m_runs.end());
    kept.blocks = m_blocks;
    kept.uniform = frame.uniform;
    kept.solid = frame.solid;
}

// Takes the shot's frame out of use and keeps it for a later PrepareShot: whole if the budget
// allows, coded if only that fits. Returns false when the shot was not prepared.
bool CtxFaceIdVisibility::ReleaseShot(CqvShot* shot) {
    const auto found = m_frames.find(shot);
    if (found == m_frames.end())
        return false;
    std::unique_ptr<Frame> frame = std::move(found->second);
    m_frames.erase(found);
    // The point questions must not go on reading a frame that may be filled again for another
    // shot.
    if (frame.get() == m_currentFrame)
        m_currentFrame = nullptr;
    // Kept as it is where the budget holds it, in place of its coded form.
    const auto coded = m_kept.find(shot);
    // The whole frame would replace the coded one, so the bytes of the coded one are counted as
    // free. With a budget of 100, 90 in use and 30 of them coded for this shot, a whole frame of
    // 40 just fits.
    const std::size_t codedBytes = coded != m_kept.end()
                                       ? coded->second.runs.size() * sizeof(std::uint32_t) +
                                             coded->second.blocks.size() * sizeof(std::size_t)
                                       : 0;
    if (GetKeptFrameBytes() - codedBytes + BytesOf(*frame) <= m_keptBudget) {
        if (coded != m_kept.end())
            m_kept.erase(coded);
        m_keptFrames[shot] = std::move(frame);
        return true;
    }
    Keep(shot, *frame);
    // Keep has only copied from the frame, so its buffers can serve the next shot.
    m_spare = std::move(frame);
    return true;
}

// Counts the elements held, not the capacity reserved for them.
std::size_t CtxFaceIdVisibility::BytesOf(const Frame& frame) {
    return frame.ids.size() * sizeof(std::uint32_t) +
           (frame.uniform.size() + frame.solid.size()) * sizeof(std::uint32_t) + frame.drawn.size() +
           frame.planes.size() * sizeof(double);
}

// Sets the budget and drops stored frames until they fit. Whole frames go first because they are
// the larger form, and coded ones only when that is not enough. Prepared shots are not counted and
// not touched; a dropped shot is rendered again when next needed.
void CtxFaceIdVisibility::SetKeptFrameBudget(std::size_t bytes) {
    m_keptBudget = bytes;
    while (!m_keptFrames.empty() && GetKeptFrameBytes() > m_keptBudget)
        m_keptFrames.erase(std::prev(m_keptFrames.end()));
    while (!m_kept.empty() && GetKeptFrameBytes() > m_keptBudget)
        m_kept.erase(std::prev(m_kept.end()));
}

std::size_t CtxFaceIdVisibility::GetKeptFrameBytes() const {
    std::size_t bytes = 0;
    for (const auto& [shot, kept] : m_kept)
        bytes += kept.runs.size() * sizeof(std::uint32_t) + kept.blocks.size() * sizeof(std::size_t);
    for (const auto& [shot, frame] : m_keptFrames)
        bytes += BytesOf(*frame);
    return bytes;
}

// Null both for a shot that is not prepared and for a pixel outside its frame, so callers need
// only one test before they read the pixel.
CtxFaceIdVisibility::Frame* CtxFaceIdVisibility::Find(CqvShot* shot, int x, int y) const {
    const auto found = m_frames.find(shot);
    if (found == m_frames.end())
        return nullptr;
    Frame* frame = found->second.get();
    if (x < 0 || y < 0 || x >= frame->width || y >= frame->height)
        return nullptr;
    return frame;
}

namespace {

// Whether any pixel of the window around (x, y) passes the test.
// The test sees the face list place plus one, never 0.
template <class Test> bool AnyInWindow(const CtxFaceIdVisibility::Frame& frame, int x, int y, Test test) {
    // The upper bounds are exclusive, so the window is six pixels wide, from x - 3 to x + 2: for x
    // = 10 it takes columns 7 to 12. The block tests elsewhere use the same reach and have to
    // change along with it.
    const int c0 = std::max(0, x - 3), c1 = std::min(x + 3, frame.width);
    const int r0 = std::max(0, y - 3), r1 = std::min(y + 3, frame.height);
    for (int r = r0; r < r1; ++r) {
        const std::uint32_t* row = frame.ids.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(frame.width);
        for (int c = c0; c < c1; ++c)
            if (row[c] != 0 && test(row[c]))
                return true;
    }
    return false;
}

// The pixels of the positions, inclusive; false where one lies outside the
// frame (or is not a number).
struct PixelBox {
    int x0, x1, y0, y1;
};
#if defined(TX_WIDE_PATHS)
bool HasWideRegisters() {
    // The processor is asked once; later calls read the stored answer.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// BoundPixels of n positions, n a multiple of four, four at a time.
__attribute__((target("avx2"))) bool BoundPixelsWide(const CtxFaceIdVisibility::Frame& frame,
                                                     const CqvVect2<double>* positions, int n,
                                                     PixelBox& box) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d width = _mm256_set1_pd(frame.width), height = _mm256_set1_pd(frame.height);
    // The minima start at the frame's size and the maxima at -1, beyond any pixel inside, so the
    // first four positions replace them.
    __m128i x0 = _mm_set1_epi32(frame.width), x1 = _mm_set1_epi32(-1);
    __m128i y0 = _mm_set1_epi32(frame.height), y1 = _mm_set1_epi32(-1);
    for (int k = 0; k < n; k += 4) {
        const CqvVect2<double>* q = positions + k;
        const __m256d x = _mm256_set_pd(q[3].x, q[2].x, q[1].x, q[0].x);
        const __m256d y = _mm256_set_pd(q[3].y, q[2].y, q[1].y, q[0].y);
        const __m256d in = _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_GE_OQ), _mm256_cmp_pd(y, zero, _CMP_GE_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(x, width, _CMP_LT_OQ), _mm256_cmp_pd(y, height, _CMP_LT_OQ)));
        // A single position outside, or one that is NaN, makes the whole group fail, and the
        // caller then tests the points one by one.
        if (_mm256_movemask_pd(in) != 0xf)
            return false;
        // Truncation equals rounding down here because the coordinates have been found not to be
        // negative: 7.9 becomes pixel 7.
        const __m128i px = _mm256_cvttpd_epi32(x), py = _mm256_cvttpd_epi32(y);
        x0 = _mm_min_epi32(x0, px);
        x1 = _mm_max_epi32(x1, px);
        y0 = _mm_min_epi32(y0, py);
        y1 = _mm_max_epi32(y1, py);
    }
    // The lanes' extremes.
    const auto fold = [](__m128i v, auto pick) __attribute__((target("avx2"))) {
        // The first shuffle exchanges the halves, the second the neighbours. For the minimum of 4,
        // 9, 2, 7 the first step leaves 2, 7, 2, 7 and the second leaves 2 in each lane, so
        // reading lane 0 is enough.
        v = pick(v, _mm_shuffle_epi32(v, 0x4e));
        v = pick(v, _mm_shuffle_epi32(v, 0xb1));
        return _mm_cvtsi128_si32(v);
    };
    const auto least = [](__m128i a, __m128i b) __attribute__((target("avx2"))) {
        return _mm_min_epi32(a, b);
    };
    const auto most = [](__m128i a, __m128i b) __attribute__((target("avx2"))) {
        return _mm_max_epi32(a, b);
    };
    box = {fold(x0, least), fold(x1, most), fold(y0, least), fold(y1, most)};
    return true;
}
#endif

bool BoundPixels(const CtxFaceIdVisibility::Frame& frame, const CqvVect2<double>* positions, int n, PixelBox& box) {
#if defined(TX_WIDE_PATHS)
    // Inside the frame a pixel is a small number: 32 bits hold it.
    if (n > 0 && n % 4 == 0 && frame.width < (1 << 30) && frame.height < (1 << 30) && HasWideRegisters())
        return BoundPixelsWide(frame, positions, n, box);
#endif
    box = {frame.width, -1, frame.height, -1};
    for (int k = 0; k < n; ++k) {
        const double x = positions[k].x, y = positions[k].y;
        // Written as a negation so that NaN fails too, and tested before the conversion so that
        // the int is in range.
        if (!(x >= 0.0 && y >= 0.0 && x < frame.width && y < frame.height))
            return false;
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        box.x0 = std::min(box.x0, px);
        box.x1 = std::max(box.x1, px);
        box.y0 = std::min(box.y0, py);
        box.y1 = std::max(box.y1, py);
    }
    return true;
}

} // namespace

// Stores four numbers per face, the normal and the offset of its plane in camera space, taken from
// the face's first triangle. They depend on the view and so belong to the frame. The index here is
// the place in the face list, one less than the id.
void CtxFaceIdVisibility::ComputePlanes(Frame& frame) const {
    const std::size_t count = m_faceList.size();
    frame.planes.resize(4 * count);
    const auto job = [&](int t, int workers) {
        for (std::size_t id = static_cast<std::size_t>(t); id < count;
             id += static_cast<std::size_t>(workers)) {
            double* plane = frame.planes.data() + 4 * id;
            if (m_firstTriangle[id] == UINT32_MAX) {
                // A zero normal gives no depth along any ray, so in IdVisible such an entry hides
                // nothing.
                std::fill_n(plane, 4, 0.0);
                continue;
            }
            const Triangle& tri = m_triangles[m_firstTriangle[id]];
            double a[3], b[3], c[3];
            tx::ToCameraSpace(frame.view.m, tri.p[0], a);
            tx::ToCameraSpace(frame.view.m, tri.p[1], b);
            tx::ToCameraSpace(frame.view.m, tri.p[2], c);
            tx::PlaneOf(a, b, c, plane);
        }
    };
    // Below 8192 faces one worker does the job; 10000 faces give two, as far as the thread count
    // allows.
    const int workers =
        static_cast<int>(std::clamp<std::size_t>(count / 4096, 1, static_cast<std::size_t>(m_threadCount)));
    RunWorkers(workers, [&](int t) { job(t, workers); });
}

// The depth at which the line of sight through the pixel meets the plane of the face. The plane is
// unbounded, so this also gives an answer where the face itself is not drawn, which is what
// comparing it with a neighbour needs. NaN when there is no plane or the camera scale is 0.
double CtxFaceIdVisibility::DepthAt(const Frame& frame, std::uint32_t id, int x, int y) const {
    if (id == 0 || 4 * static_cast<std::size_t>(id) > frame.planes.size() || !(frame.view.k[0] != 0.0) ||
        !(frame.view.k[3] != 0.0))
        return std::nan("");
    double d[3];
    // The frame's pixel (x, y) samples image position (x, y).
    tx::RayOf(frame.view.k, x, y, d);
    return tx::PlaneDepthOnRay(frame.planes.data() + 4 * (static_cast<std::size_t>(id) - 1), d);
}

// Compares the planes of two faces at one pixel: seen is the face drawn there and own the one
// asked about.
bool CtxFaceIdVisibility::HidesFace(const Frame& frame, std::uint32_t seen, std::uint32_t own, int x,
                                    int y) const {
    return tx::NearerBy(DepthAt(frame, seen, x, y), DepthAt(frame, own, x, y), frame.view.k[0]);
}

// Unlike the plane tests, this checks the real triangles of the face against the line of sight to
// p, which is given in camera space. The triangles of a face stand together in m_triangles, so the
// walk ends at the first one with another id.
bool CtxFaceIdVisibility::CrossesSight(const Frame& frame, std::uint32_t id, const double p[3]) const {
    if (id == 0 || id > m_firstTriangle.size() || m_firstTriangle[id - 1] == UINT32_MAX)
        return false;
    for (std::size_t t = m_firstTriangle[id - 1]; t < m_triangles.size() && m_triangles[t].id == id; ++t) {
        double a[3], b[3], c[3];
        tx::ToCameraSpace(frame.view.m, m_triangles[t].p[0], a);
        tx::ToCameraSpace(frame.view.m, m_triangles[t].p[1], b);
        tx::ToCameraSpace(frame.view.m, m_triangles[t].p[2], c);
        if (tx::TriangleHidesOnLine(a, b, c, p, frame.view.k[0]))
            return true;
    }
    return false;
}

// Corners are compared as vertex objects, not by position: two vertices at the same point do not
// make their faces neighbours. The lists are per thread, since batches may run concurrently, and
// they keep their memory between calls.
bool CtxFaceIdVisibility::ShareCorner(std::uint32_t a, std::uint32_t b) const {
    if (a == 0 || b == 0 || a > m_faceList.size() || b > m_faceList.size())
        return false;
    thread_local std::vector<CqvVertex*> first, second;
    first.clear();
    second.clear();
    m_faceList[a - 1]->GetVerticesInto(first);
    m_faceList[b - 1]->GetVerticesInto(second);
    return std::any_of(first.begin(), first.end(), [](CqvVertex* v) {
        return std::find(second.begin(), second.end(), v) != second.end();
    });
}

// The pixel's own face is seen at once. If another face is drawn there and its plane lies in
// front, the answer is no, even when the face shows up close by. Otherwise the face counts as seen
// if it appears in the window, which allows for positions that fall just beside its outline.
bool CtxFaceIdVisibility::SeenNear(const Frame& frame, std::uint32_t own, int x, int y) const {
    if (own == 0)
        return false;
    const std::uint32_t at = frame.IdAt(x, y);
    if (at == own)
        return true;
    if (at != 0 && HidesFace(frame, at, own, x, y))
        return false;
    return AnyInWindow(frame, x, y, [own](std::uint32_t id) { return id == own; });
}

// A vertex is seen when one of the faces around it is seen at or near the pixel. It follows the
// rule of SeenNear, but for all those faces in one pass over the window.
bool CtxFaceIdVisibility::IsVertexVisible(CqvShot* shot, CqvVertex* vertex, int x, int y) {
    const Frame* frame = Find(shot, x, y);
    if (frame == nullptr || vertex == nullptr)
        return false;
    // One list per thread: the questions may come from several at once.
    thread_local std::vector<CqvFace*> around;
    around.clear();
    vertex->GetFacesIntoVector(around);
    // The pixel itself first: most questions end there.
    const std::uint32_t at = frame->IdAt(x, y);
    const CqvFace* drawn = frame->FaceOf(at);
    if (drawn != nullptr && std::find(around.begin(), around.end(), drawn) != around.end())
        return true;
    thread_local std::vector<std::uint32_t> ids;
    ids.clear();
    // Faces outside the gathered objects have no id and are left out. A prepared frame implies
    // that Gather has run, so the table can be searched here.
    for (const CqvFace* face : around)
        if (face != nullptr)
            if (const std::uint32_t id = m_faceIds[SlotOf(face)].second; id != 0)
                ids.push_back(id);
    // Then the window, for the faces that the pixel's face does not hide.
    if (at != 0)
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](std::uint32_t id) { return HidesFace(*frame, at, id, x, y); }),
                  ids.end());
    // With no candidate left the window is not read at all.
    return !ids.empty() && AnyInWindow(*frame, x, y, [&](std::uint32_t seen) {
        return std::find(ids.begin(), ids.end(), seen) != ids.end();
    });
}

bool CtxFaceIdVisibility::IsFaceVisibleInBuffer(int width, int height, CsgVisibilityBuffer* buffer,
                                                CqvFace* face, int x, int y) {
    // A buffer of another type gives null and so the answer false.
    const auto* frame = dynamic_cast<const Frame*>(buffer);
    if (frame == nullptr || face == nullptr || x < 0 || y < 0 || x >= width || y >= height ||
        x >= frame->width || y >= frame->height || m_faceIds.empty())
        return false;
    return SeenNear(*frame, m_faceIds[SlotOf(face)].second, x, y);
}

bool CtxFaceIdVisibility::IsFaceVisible(CqvShot* shot, CqvFace* face, int x, int y) {
    const Frame* frame = Find(shot, x, y);
    if (frame == nullptr || face == nullptr)
        return false;
    // The direct comparison answers the common case without a search in the id table.
    return frame->At(x, y) == face || SeenNear(*frame, m_faceIds[SlotOf(face)].second, x, y);
}

// False also for a pixel outside the frame or a shot that is not prepared, so a false answer does
// not mean that a face is there.
bool CtxFaceIdVisibility::IsBackground(CqvShot* shot, int x, int y) {
    const Frame* frame = Find(shot, x, y);
    return frame != nullptr && frame->At(x, y) == nullptr;
}

CsgVisibilityBuffer* CtxFaceIdVisibility::GetBuffer(CqvShot* shot) {
    const auto found = m_frames.find(shot);
    return found != m_frames.end() ? found->second.get() : nullptr;
}

const CqvFace* CtxFaceIdVisibility::GetFaceAt(CqvShot* shot, int x, int y) const {
    const Frame* frame = Find(shot, x, y);
    return frame != nullptr ? frame->At(x, y) : nullptr;
}

// Goes from the texture face to its mesh face and on to the id. Gives 0 for null, for another kind
// of face, for a face without a mesh face and for one that was not gathered. It changes no member,
// so several threads may call it at once.
std::uint32_t CtxFaceIdVisibility::LookUpId(const CqvTxFace3D_Itf* face) const {
    const auto* face2D = dynamic_cast<const CqvTxFace2D*>(face);
    const CqvFace* meshFace = face2D != nullptr ? face2D->GetFace() : nullptr;
    return meshFace != nullptr && !m_faceIds.empty() ? m_faceIds[SlotOf(meshFace)].second : 0;
}

std::uint32_t CtxFaceIdVisibility::IdOf(const CqvTxFace3D_Itf* face) {
    // Remembers the last face, since questions about one face tend to follow each other. This
    // writes to members, so IsVisible must not run on several threads at once; AreVisible uses
    // LookUpId instead.
    if (face != m_lastFace) {
        m_lastFace = face;
        m_lastId = LookUpId(face);
    }
    return m_lastId;
}

// The full answer for one point, which the quicker batch tests have to agree with. The point is
// seen when its face appears in the window around its pixel and no other face in the nine pixels
// around it stands in front and hides it.
bool CtxFaceIdVisibility::IdVisible(std::uint32_t id, const CqvVect3<double>& point,
                                    const CqvVect2<double>& position) const {
    const double x = position.x, y = position.y;
    // Rejects NaN and values too large for an int before they are converted below.
    if (id == 0 || !(x > -1e9 && x < 1e9 && y > -1e9 && y < 1e9))
        return false;
    const Frame* frame = m_currentFrame;
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (frame == nullptr || px < 0 || py < 0 || px >= frame->width || py >= frame->height)
        return false;
    // Seen only where the window shows the face: blocks that each show one
    // other face (or none) over the whole window answer at once.
    if (!frame->solid.empty()) {
        // The blocks that the window from px - 3 to px + 2 touches; usually there are between one
        // and four.
        const int bx0 = std::max(0, px - 3) >> Frame::kBlockShift;
        const int bx1 = std::min(px + 2, frame->width - 1) >> Frame::kBlockShift;
        const int by0 = std::max(0, py - 3) >> Frame::kBlockShift;
        const int by1 = std::min(py + 2, frame->height - 1) >> Frame::kBlockShift;
        bool elsewhere = true;
        for (int by = by0; by <= by1 && elsewhere; ++by)
            for (int bx = bx0; bx <= bx1 && elsewhere; ++bx) {
                const std::uint32_t solid =
                    frame->solid[static_cast<std::size_t>(by) * frame->blockColumns + bx];
                // One mixed block, or one filled by the face itself, is enough to require the
                // closer look.
                elsewhere = solid != Frame::kMixed && solid != id;
            }
        if (elsewhere)
            return false;
    }
    // The photograph's sample at the position reads the pixels around it:
    // none of them may show a surface in front of the point that also
    // crosses its line of sight (beside a concave edge the other face
    // stands nearer without hiding it). Without the neighbours' band a
    // face that shares a corner with the point's face must itself, not
    // only its plane, cross the line of sight: seen at a grazing angle
    // across a convex edge the neighbour's plane does so beside the edge.
    const double* k = frame->view.k;
    const double* planes = frame->planes.data();
    // Nearer than limit on the line of sight through (dx, dy, 1): the
    // plane's depth offset / (n . d) in (0, limit), without dividing.
    double limit = -1.0, fx = 0.0, fy = 0.0;
    double camera[3] = {0.0, 0.0, 0.0};
    const std::size_t width = static_cast<std::size_t>(frame->width);
    const std::size_t planeCount = frame->planes.size();
    const int c0 = std::max(0, px - 1), c1 = std::min(px + 1, frame->width - 1);
    for (int r = std::max(0, py - 1); r <= std::min(py + 1, frame->height - 1); ++r) {
        const std::uint32_t* row = frame->ids.data() + static_cast<std::size_t>(r) * width;
        double dy = 0.0;
        bool rowRay = false;
        for (int c = c0; c <= c1; ++c) {
            const std::uint32_t seen = row[c];
            // Background hides nothing, a face does not hide itself, and an id without a plane
            // cannot be tested.
            if (seen == 0 || seen == id || 4 * static_cast<std::size_t>(seen) > planeCount)
                continue;
            // Set up only when the first foreign face is met, because many points see nothing but
            // their own face. A negative limit marks that this has not been done yet.
            if (limit < 0.0) {
                const double world[3] = {point.x, point.y, point.z};
                tx::ToCameraSpace(frame->view.m, world, camera);
                // A point behind the camera or an unusable scale leaves no line of sight to test,
                // so only the window decides.
                if (!(camera[2] > 0.0) || !(k[0] > 0.0) || !(k[3] != 0.0))
                    return frame->IdAt(px, py) == id ||
                           AnyInWindow(*frame, px, py, [id](std::uint32_t s) { return s == id; });
                // A surface must be nearer than the point by a margin that grows with distance, or
                // faces meeting at the point would hide it through rounding. If the quotient were
                // 0.001, a point at depth 10 would get the limit 9.99.
                limit = camera[2] * (1.0 - tx::kOccluderPixels / k[0]);
                fx = 1.0 / k[0];
                fy = 1.0 / k[3];
            }
            // The frame's pixel (c, r) samples image position (c, r).
            if (!rowRay) {
                // The vertical part of the ray is the same along a row and is worked out once per
                // row, and only if needed.
                dy = (r - k[4]) * fy;
                rowRay = true;
            }
            // Solves the projection for the ray: the offset and the share of y are taken off
            // before dividing by the x scale.
            const double dx = (c - k[2] - k[1] * dy) * fx;
            const double* plane = planes + 4 * (static_cast<std::size_t>(seen) - 1);
            const double nd = plane[0] * dx + plane[1] * dy + plane[2];
            // The plane is met at depth plane[3] / nd. Multiplying by nd avoids the division but
            // turns the comparison round when nd is negative. With limit 5, nd -2 and offset -6
            // the depth is 3 and the reach -10; -6 lies between -10 and 0, so the plane is nearer.
            // When nd is 0 the ray runs along the plane and neither branch holds.
            const double reach = limit * nd;
            if ((nd > 0.0 ? plane[3] > 0.0 && plane[3] < reach
                          : nd < 0.0 && plane[3] < 0.0 && plane[3] > reach) &&
                tx::HidesOnLine(plane, camera, k[0]) &&
                (m_neighbourBand || !ShareCorner(seen, id) || CrossesSight(*frame, seen, camera)))
                return false;
        }
    }
    return frame->IdAt(px, py) == id || AnyInWindow(*frame, px, py, [id](std::uint32_t seen) { return seen == id; });
}

bool CtxFaceIdVisibility::IsVisible(const CqvVect3<double>& point, const CqvTxFace3D_Itf* face,
                                    const CqvVect2<double>& position) {
    if (m_current == nullptr || face == nullptr)
        return false;
    return IdVisible(IdOf(face), point, position);
}

// Answers a batch for one face, which is looked up once. Id 0 stands for no current shot or an
// unknown face, and AnswerRun then writes 0 for each point, so visible is filled in either case.
void CtxFaceIdVisibility::AreVisible(const CqvTxFace3D_Itf* face, const CqvVect3<double>* points,
                                     const CqvVect2<double>* positions, int n, unsigned char* visible) {
    // Several threads may ask at once: the remembered face is left alone.
    const std::uint32_t id = m_current != nullptr && face != nullptr ? LookUpId(face) : 0;
    AnswerRun(id, points, positions, n, visible);
}

void CtxFaceIdVisibility::AreVisibleByKey(std::uint32_t key, const CqvTxFace3D_Itf* face,
                                          const CqvVect3<double>* points, const CqvVect2<double>* positions, int n,
                                          unsigned char* visible) {
    if (key == 0) {
        AreVisible(face, points, positions, n, visible);
        return;
    }
    // A key is the face's id itself, so no search is needed. Without a current shot or a face it
    // is replaced by 0, as in AreVisible.
    const std::uint32_t id = m_current != nullptr && face != nullptr ? key : 0;
    AnswerRun(id, points, positions, n, visible);
}

// A face with no pixel in the frame cannot appear in any window, so IdVisible would refuse each of
// its points. Where this cannot be told, for key 0, no frame or a key out of range, the answer is
// true, and the caller goes on to ask.
bool CtxFaceIdVisibility::MaySeeKey(std::uint32_t key) const {
    const Frame* frame = m_currentFrame;
    if (key == 0 || frame == nullptr || m_current == nullptr || key >= frame->drawn.size())
        return true;
    return frame->drawn[key] != 0;
}

// Checks one rectangle around all the positions, widened by a pixel. If it shows nothing but the
// face, no other face can hide a point and each point's own pixel shows the face, so all are seen.
// False means only that this shortcut does not apply.
bool CtxFaceIdVisibility::AllDrawnBy(std::uint32_t id, const CqvVect2<double>* positions, int n) const {
    const Frame* frame = m_currentFrame;
    if (frame == nullptr || id == 0)
        return false;
    PixelBox box;
    if (!BoundPixels(*frame, positions, n, box))
        return false;
    // The pixels a sample of any of them reads, and its own pixel.
    const int x0 = std::max(box.x0 - 1, 0);
    const int y0 = std::max(box.y0 - 1, 0);
    const int x1 = std::min(box.x1 + 1, frame->width - 1);
    const int y1 = std::min(box.y1 + 1, frame->height - 1);
    // Scattered positions would make the rectangle costlier than asking for each point: 12 by 8
    // pixels are still read, 10 by 10 are not.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 96)
        return false;
    for (int r = y0; r <= y1; ++r) {
        const std::uint32_t* row =
            frame->ids.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(frame->width);
        for (int c = x0; c <= x1; ++c)
            if (row[c] != id)
                return false;
    }
    return true;
}

namespace {

#if defined(TX_WIDE_PATHS)
// Only points at the frame's lists, so the result must not be used after the frame is released or
// filled again.
tx::UniformBlocks BlocksOf(const CtxFaceIdVisibility::Frame& frame) {
    return {frame.uniform.data(), frame.uniform.size(), frame.width, frame.height, frame.blockColumns,
            CtxFaceIdVisibility::Frame::kBlockShift};
}

// AnswerRun's test of one position, four at a time.
__attribute__((target("avx2"))) bool FourInUniformBlock(const tx::UniformBlocks& blocks, std::uint32_t id,
                                                        const CqvVect2<double>* q) {
    const __m256d x = _mm256_set_pd(q[3].x, q[2].x, q[1].x, q[0].x);
    const __m256d y = _mm256_set_pd(q[3].y, q[2].y, q[1].y, q[0].y);
    return tx::run::FourInUniformBlock(blocks, id, x, y);
}
#endif

} // namespace

// Hands the block summary to a caller that wants to test positions itself, together with the id to
// look for. True only if both are set and usable with the wide code; on false the caller has to
// ask through the batch methods.
bool CtxFaceIdVisibility::GetUniformBlocks(std::uint32_t key, const CqvTxFace3D_Itf* face,
                                           tx::UniformBlocks& blocks, std::uint32_t& id) const {
    // The id AreVisibleByKey answers with, the blocks taken where AnswerRun
    // takes them four at a time. Id 0 sees nothing, and a block of no one
    // id holds 0 too: left to AnswerRun.
    const Frame* frame = m_currentFrame;
    if (m_current == nullptr || frame == nullptr || face == nullptr)
        return false;
    id = key != 0 ? key : LookUpId(face);
    if (id == 0)
        return false;
#if defined(TX_WIDE_PATHS)
    // The same limits as for the wide path of AnswerRun: block numbers and pixel coordinates have
    // to fit in 32 bits.
    if (!HasWideRegisters() || frame->uniform.size() >= (std::size_t(1) << 31) || frame->width >= (1 << 30) ||
        frame->height >= (1 << 30))
        return false;
    blocks = BlocksOf(*frame);
    return true;
#else
    (void)blocks;
    return false;
#endif
}

// Works in runs of eight points and tries the tests from cheap to costly: all in uniform blocks,
// so seen; all windows in blocks of other faces, so not seen; one rectangle of the face alone, so
// seen; and otherwise each point by itself. The shortcuts may only give the answers IdVisible
// would give, so a change to its window or its occlusion rule has to be carried over to them.
void CtxFaceIdVisibility::AnswerRun(std::uint32_t id, const CqvVect3<double>* points,
                                    const CqvVect2<double>* positions, int n, unsigned char* visible) const {
    // Neighbouring texels land on neighbouring pixels: where the face is all
    // that a run of them reads, each of them is seen, as IdVisible answers.
    constexpr int kRun = 8;
    const Frame* frame = m_currentFrame;
    // A point whose pixel lies in a block that shows only the face, ring
    // included, reads only the face: seen, as IdVisible answers.
    const auto inUniformBlock = [&](const CqvVect2<double>& q) {
        // NaN and positions outside fail here, before the conversion to a block number.
        if (!(q.x >= 0.0 && q.y >= 0.0 && q.x < frame->width && q.y < frame->height))
            return false;
        const std::size_t at =
            static_cast<std::size_t>(static_cast<int>(q.y) >> Frame::kBlockShift) * frame->blockColumns +
            static_cast<std::size_t>(static_cast<int>(q.x) >> Frame::kBlockShift);
        return at < frame->uniform.size() && frame->uniform[at] == id;
    };
    // Where the blocks under every window of a run each show one other face
    // (or none), no point of the run is seen, as IdVisible answers.
    const auto elsewhere = [&](const CqvVect2<double>* run, int count) {
        if (frame->solid.empty())
            return false;
        PixelBox box;
        if (!BoundPixels(*frame, run, count, box))
            return false;
        // The windows reach three pixels to the left and two to the right of their own pixel, so
        // the blocks are taken over the box of all pixels widened by as much.
        const int bx0 = std::max(0, box.x0 - 3) >> Frame::kBlockShift;
        const int bx1 = std::min(box.x1 + 2, frame->width - 1) >> Frame::kBlockShift;
        const int by0 = std::max(0, box.y0 - 3) >> Frame::kBlockShift;
        const int by1 = std::min(box.y1 + 2, frame->height - 1) >> Frame::kBlockShift;
        // Points far apart would need many blocks; past 16 the run goes on to the other tests.
        if ((bx1 - bx0 + 1) * (by1 - by0 + 1) > 16)
            return false;
        for (int by = by0; by <= by1; ++by)
            for (int bx = bx0; bx <= bx1; ++bx) {
                const std::uint32_t solid =
                    frame->solid[static_cast<std::size_t>(by) * frame->blockColumns + bx];
                // Either kind of block may show the face in a window, so the run cannot be refused
                // as a whole.
                if (solid == Frame::kMixed || solid == id)
                    return false;
            }
        return true;
    };
    // Four positions at a time where the processor has AVX2; a frame of
    // this many blocks numbers them in 32 bits.
    [[maybe_unused]] bool wide = false;
#if defined(TX_WIDE_PATHS)
    wide = frame != nullptr && HasWideRegisters() && frame->uniform.size() < (std::size_t(1) << 31) &&
           frame->width < (1 << 30) && frame->height < (1 << 30);
    const tx::UniformBlocks blocks = frame != nullptr ? BlocksOf(*frame) : tx::UniformBlocks();
#endif
    const auto allInUniformBlocks = [&](const CqvVect2<double>* run, int count) {
#if defined(TX_WIDE_PATHS)
        // A full run is two groups of four. A shorter one at the end goes through the test of
        // single positions, since reading a whole group would pass the end of the list.
        if (wide && count == kRun)
            return FourInUniformBlock(blocks, id, run) && FourInUniformBlock(blocks, id, run + 4);
#endif
        return std::all_of(run, run + count, inUniformBlock);
    };
    // 20 points make runs of 8, 8 and 4.
    for (int first = 0; first < n; first += kRun) {
        const int count = std::min(kRun, n - first);
        // Id 0 must not get here: uniform also holds 0 for blocks without a single face, and the
        // comparison would call those points seen.
        if (frame != nullptr && id != 0 && allInUniformBlocks(positions + first, count)) {
            std::fill_n(visible + first, count, static_cast<unsigned char>(1));
            continue;
        }
        if (frame != nullptr && id != 0 && elsewhere(positions + first, count)) {
            std::fill_n(visible + first, count, static_cast<unsigned char>(0));
            continue;
        }
        if (AllDrawnBy(id, positions + first, count)) {
            std::fill_n(visible + first, count, static_cast<unsigned char>(1));
            continue;
        }
        for (int k = first; k < first + count; ++k)
            visible[k] = IdVisible(id, points[k], positions[k]) ? 1 : 0;
    }
}

// Makes the shot current and sees to its frame, rendering it if necessary. A shot that is not a
// CtxShot, or one without a shot of its own, leaves no current frame, and the point questions then
// answer that nothing is seen.
void CtxFaceIdVisibility::BeginShot(CqvTxShot_Itf* shot) {
    auto* ctx = dynamic_cast<CtxShot*>(shot);
    m_current = ctx != nullptr ? ctx->GetShot() : nullptr;
    // Faces may have been freed and their memory reused since the last shot.
    m_lastFace = nullptr;
    if (m_current != nullptr)
        PrepareShot(m_current, m_current->GetImageWidth(), m_current->GetImageHeight(), 0);
    // PrepareShot returns false for a shot that was prepared earlier, so its result does not tell
    // whether there is a frame; the map does.
    const auto found = m_current != nullptr ? m_frames.find(m_current) : m_frames.end();
    m_currentFrame = found != m_frames.end() ? found->second.get() : nullptr;
}

// Releases the current shot's frame whatever prepared it, so one prepared before BeginShot is no
// longer available afterwards. The current shot is used here instead of the argument, and it is
// cleared last because ReleaseShot needs it.
void CtxFaceIdVisibility::EndShot(CqvTxShot_Itf*) {
    if (m_current != nullptr)
        ReleaseShot(m_current);
    m_current = nullptr;
    m_currentFrame = nullptr;
    m_lastFace = nullptr;
}
