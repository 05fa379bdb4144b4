// Fills one texture image with colours gathered from the shots over the
// faces of one laid-out patch: blended from per-corner shot weights (best
// shot or sharpened average) or from per-texel weights. The image is
// written only after every shot pass, so a cancelled run leaves it as it
// was. Shots, faces, visibility and image are never owned; an image the
// extractor creates belongs to whoever takes it with GetImage.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"
#include "image/model/CqvImageT.h"
#include "image/model/CqvRGBA.h"
#include "texture/TxLargeAllocator.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CqvTxFace3D_Itf;
class CqvTxShot_Itf;
class CqvTxVisibility_Itf;

class CqvTextureExtractor {
public:
    // Weight -> shot index, largest weight first.
    using WeightMap = std::map<double, int, std::greater<double>>;

    // Texels visited for a face, ends included.
    struct TexelBounds {
        int minX = 0, maxX = -1, minY = 0, maxY = -1;
    };

    CqvTextureExtractor() = default;
    CqvTextureExtractor(const CqvTextureExtractor&) = delete;
    CqvTextureExtractor& operator=(const CqvTextureExtractor&) = delete;
    virtual ~CqvTextureExtractor() = default;

    // Asked at the start of every shot pass; false cancels.
    virtual bool ContinueOrCancel() { return true; }
    // One face of a shot pass done.
    virtual void Step() {}

    void SetShots(const CqvCollection<CqvTxShot_Itf*>& shots) { m_shots = shots; }
    void GetShots(CqvCollection<CqvTxShot_Itf*>& shots) const { shots = m_shots; }
    int GetShotCount() const { return m_shots.GetCount(); }
    // std::out_of_range for a position outside the list.
    CqvTxShot_Itf* GetShot(int index) const;
    void SetFaces(const CqvCollection<CqvTxFace3D_Itf*>& faces) { m_faces = faces; }
    void GetFaces(CqvCollection<CqvTxFace3D_Itf*>& faces) const { faces = m_faces; }
    int GetFaceCount() const { return m_faces.GetCount(); }
    CqvTxFace3D_Itf* GetFace(int index) const;

    void SetImage(CqvImageT<CqvColor>* image) { m_image = image; }
    CqvImageT<CqvColor>* GetImage() const { return m_image; }
    // The size of an image the extraction creates when none is set.
    void SetSize(int width, int height) {
        m_width = width;
        m_height = height;
    }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetVisibility(CqvTxVisibility_Itf* visibility) { m_visibility = visibility; }
    CqvTxVisibility_Itf* GetVisibility() const { return m_visibility; }
    // 0 best shot per vertex, 1 average shots per vertex, 2 per-texel weights.
    void SetShotMode(int mode) { m_shotMode = mode; }
    int GetShotMode() const { return m_shotMode; }
    void SetAuxiliary(const CqvCollection<std::uint32_t>& list) { m_auxiliary = list; }
    // Threads of a shot pass, used when the shot and the visibility answer
    // batches concurrently; the image is the same for every count.
    void SetThreadCount(int count) { m_threadCount = count > 0 ? count : 1; }
    int GetThreadCount() const { return m_threadCount; }
    // The cores the process may run on, at most 4.
    static int GetDefaultThreadCount();
    // Forgets the image without freeing it and empties the shot and face lists.
    void Reset();

    // 0 when done, -1 when cancelled.
    int ExtractBlended();
    int ExtractPerTexel();

    // -1 outside, 0 inside, k + 1 when the texel straddles edge k.
    static int ClassifyTexel(int i, int j, const double x[3], const double y[3]);
    // ClassifyTexel of texels minX to maxX of row j, as the gathering works
    // it out from the signs at shared texel corners.
    static void ClassifyRow(int j, int minX, int maxX, const double x[3], const double y[3],
                            std::vector<int>& classes);
    // Barycentric (a, b) of the texel's sample point for class cls (not -1);
    // false when the triangle is degenerate.
    static bool GetSamplePoint(int cls, int i, int j, const double x[3], const double y[3], double& a,
                               double& b);
    // False, leaving bounds empty, when a corner is not a finite number.
    static bool GetTexelBounds(const double x[3], const double y[3], int width, int height,
                               TexelBounds& bounds);
    static void SharpenWeights(WeightMap& weights, double sigma);
    // The two digits of a per-texel weight.
    static void GetWeightDigits(double w, int& d1, int& d2);
    // Copies colours into texels of weight 0 from the nearest weighted texel
    // below or beside them; weights are indexed row j * width + column i.
    static void FillBorders(CqvImageT<CqvColor>& image, const std::vector<float>& weights, int radius,
                            bool vertical);

    void ComputeVertexWeights(int face, int corner, WeightMap& weights) const;
    void ComputeVertexShotWeights();
    void SharpenAllWeights(double sigma);
    // The table ComputeVertexShotWeights fills: corner k of face f as its
    // map would hold it, (weight, shot) largest weight first; in shot mode 0
    // only the first entry, the corner's best shot.
    std::vector<std::pair<double, int>> GetVertexWeights(int face, int corner) const;
    void ComputePointWeights(const CqvTxFace3D_Itf* face, double c0, double c1, double c2,
                             const CqvVect3<double>& p, WeightMap& weights) const;
    // A record of two digits per shot.
    void EncodeTexelWeights(const CqvTxFace3D_Itf* face, double c0, double c1, double c2,
                            const CqvVect3<double>& p, double sigma,
                            std::vector<unsigned char>& record) const;
    // The same into 2 bytes per shot at record, which must start zeroed.
    void EncodeTexelWeights(const CqvTxFace3D_Itf* face, double c0, double c1, double c2,
                            const CqvVect3<double>& p, double sigma, unsigned char* record) const;

private:
    // Texel-space corners, bounds and sample geometry of one face.
    struct FaceGeometry {
        double x[3], y[3];
        CqvVect3<double> p[3];
        // The sample point's terms shared by every texel: edges from
        // corner 0 in texel space and their determinant, and in space.
        double dX1 = 0, dY1 = 0, dX2 = 0, dY2 = 0, d = 0;
        CqvVect3<double> e1, e2;
        TexelBounds bounds;
        bool usable = false;
    };

    class RowClassifier;

    bool PrepareImage();
    void ClearPlanes();
    void ReleasePlanes();
    // FillBorders on row j of the image with the texel plane's weights,
    // vertically and then horizontally, then the texels only diagonally
    // next to a coloured one.
    void FillBorderRow(int j);
    // FillBorders with the weight of texel j * width + i as weight(j * width + i).
    template <class Weight>
    static void FillBordersWith(CqvImageT<CqvColor>& image, const Weight& weight, int radius, bool vertical);
    FaceGeometry ComputeGeometry(int face) const;
    // The geometry of every face, computed once per extraction: the shot
    // passes read it for every shot.
    void CacheGeometry();
    const FaceGeometry& GetGeometry(int face) const { return m_geometry[static_cast<std::size_t>(face)]; }
    int GatherPass(const std::vector<int>& faces, bool useVertexWeights, bool firstPass);
    // The faces among faces with a texel inside them that passes the test
    // (a texel no pass coloured), in their order.
    template <class TexelTest> std::vector<int> FacesWithTexels(const std::vector<int>& faces, TexelTest test);
    // Colours the texels that the passes left empty from every shot in
    // front of their face that sees them, within the band along the
    // outline of a neighbouring face too: a sample that may take a little
    // of the neighbour's colour is better than a black texel.
    int GatherEmptyTexels(const std::vector<int>& faces);
    int GatherPerTexelPass(const std::vector<int>& faces);
    // What a shot pass keeps of a face it accepts.
    struct FaceWeights {
        float w[3] = {0.0f, 0.0f, 0.0f};
    };
    // Runs a shot pass over faces: accept(face index, weights) says whether
    // the pass takes the face and fills its weights; texelWeight(face
    // index, weights, geometry, i, j, a, b, p), for every visible texel,
    // may be called from several threads at once; prepare(face index,
    // geometry, batch, count) first, for each batch of them.
    struct Batch;
    template <class FaceFilter, class TexelWeight, class Prepare>
    void ShotPass(int shot, const std::vector<int>& faces, bool step, FaceFilter accept,
                  TexelWeight weightOf, Prepare prepare);
    // The image's colours from the texels' sums, its borders filled.
    void Normalise();

    CqvImageT<CqvColor>* m_image = nullptr;
    // Whether the image was made here uncleared: Normalise then writes the
    // texels no pass coloured too.
    bool m_writeEmpty = false;
    int m_width = 0;
    int m_height = 0;
    CqvCollection<CqvTxShot_Itf*> m_shots;
    CqvCollection<CqvTxFace3D_Itf*> m_faces;
    CqvTxVisibility_Itf* m_visibility = nullptr;
    CqvCollection<std::uint32_t> m_auxiliary;
    int m_shotMode = 0;

    // A weight map of at most one entry per shot held in place: entries of
    // corner c start at c * stride. Flat, since a map per corner costs an
    // allocation per shot.
    struct CornerWeights {
        std::pair<double, int>* entries;
        int* count;
    };
    CornerWeights Corner(int face, int corner);
    // Fills one corner's entries as ComputeVertexWeights fills a map. The
    // shots that see the face from behind are written to standard output,
    // or listed in behind when given.
    void ComputeCornerWeights(int face, int corner, CornerWeights out,
                              std::vector<int>* behind = nullptr) const;
    // The same with the face's normal worked out.
    void ComputeCornerWeights(int face, int corner, const CqvVect3<double>& faceNormal, CornerWeights out,
                              std::vector<int>* behind) const;

    std::vector<std::pair<double, int>> m_cornerEntries;
    std::vector<int> m_cornerCounts;
    std::size_t m_cornerStride = 0;
    // One texel's sums and weight side by side (a gathered sample touches
    // one cache line). All bits 0 is the empty texel, so the plane comes
    // zeroed from the allocator rather than written twice.
    struct Texel {
        float weight, sum0, sum1, sum2;
    };
    struct FreeMemory {
        FreeMemory() : bytes(0) {}
        explicit FreeMemory(std::size_t size) : bytes(size) {}
        void operator()(void* p) const { tx::FreeLarge(p, bytes); }
        std::size_t bytes;
    };
    std::unique_ptr<Texel[], FreeMemory> m_texels;
    std::size_t m_texelCount = 0;
    // Per texel the shot pass that last coloured it, so that no done mask
    // needs clearing between passes; apart from the sums, so that the
    // passes' tests stay within a small plane.
    std::unique_ptr<std::uint16_t[], FreeMemory> m_marks;
    std::uint16_t m_pass = 0;
    // The mark of a settled texel, above every pass's: every later pass
    // leaves it, since nothing it could add would change its colour.
    static constexpr std::uint16_t kSettled = 0xffff;
    // Settles the texels for which settled(texel) holds.
    template <class Test> void SettleTexels(Test settled);
    // A new mark for a shot pass; the marks start again when they run out.
    std::uint16_t NextPass();
    std::vector<FaceGeometry> m_geometry;
    // Each face's visibility key, asked once per extraction.
    std::vector<std::uint32_t> m_faceKeys;
    void CacheFaceKeys();

    // The texels of each face's bounds that are not outside it, classified
    // at the face's first shot pass and read by every later one: packed
    // class (2 bits), column and row offsets in the bounds (15 bits each).
    tx::UnclearedVector<std::uint32_t> m_cells;
    struct CellRange {
        std::uint32_t first = 0;
        std::int32_t count = -1; // -1: not classified yet
    };
    std::vector<CellRange> m_cellRanges;
    // Cells of faces whose bounds are too wide to pack, for one pass:
    // class, column, row.
    tx::UnclearedVector<std::uint32_t> m_wideCells;
    // A face a shot pass visits and where its cells are.
    struct Visit {
        int face = 0;
        FaceWeights weights;
        bool wide = false;
        std::size_t first = 0, count = 0;
    };
    std::vector<Visit> m_visits;
    void FaceCells(int face, const FaceGeometry& g, Visit& visit);
    // Classifies the cells of every face narrow enough to pack, on the
    // gathering's threads, before the first shot pass.
    void ClassifyCells();

    // One face's candidate texels during a shot pass, side by side so that
    // the shot and the visibility answer them in batches.
    struct Batch {
        std::vector<std::uint32_t> at;
        std::vector<int> i, j;
        std::vector<double> a, b;
        std::vector<CqvVect3<double>> p;
        // Image positions without and with the distortion.
        std::vector<CqvVect2<double>> q, qd;
        std::vector<unsigned char> flag;
        std::vector<float> weight;
        std::vector<CqvRGBA> colour;
        // The first texels of the groups of four that a run coloured in
        // place leaves to the batch.
        std::vector<int> groups;
        void Resize(std::size_t n);
        // Keeps the first n entries whose flag is set, in order; their count.
        int Keep(int n);
    };
    // The weight of the vertex passes: the corners' weights blended at the
    // sample's place on the face, or the second pass's own. With it (and no
    // preparation) a shot pass colours runs of inside texels in place.
    struct CornerWeight;
    // The weight of the per-texel pass: the number its shot has in the
    // texel's record. With it a shot pass colours in place the runs of
    // texels whose records are all there.
    struct RecordWeight;
    struct NoPrepare {
        void operator()(int, const FaceGeometry&, const Batch&, int) const {}
    };
    // A worker's batch.
    struct Worker {
        Batch batch;
    };
    std::vector<Worker> m_workers;
    int m_threadCount = GetDefaultThreadCount();
    void ReleaseCells();
};
