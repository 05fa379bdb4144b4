/*
 * Turns the model resources on a modifier chain into queued blocks, which NextBlock then hands
 * out. For each resource a ResourceWriter writes a declaration, a step map, the neighbour changes
 * if there are any, and then continuation blocks that replay the authoring steps from the lowest
 * resolution up. The declaration has to come first, since it fixes the quantisation steps that the
 * continuations use. Each new vertex is coded as a difference from a corner that is already known,
 * and its rebuilt value is stored back into the mesh, so later predictions start from what a
 * reader would have. Holders and resolution are moved along the way and put back at the end.
 */
#include "converters/w3d/writers/CIFXModifierEncoder.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXCornerSearch.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXNeighbourData.h"
#include "converters/w3d/mesh/CIFXNeighbourHolder.h"
#include "converters/w3d/mesh/CIFXStepIndex.h"
#include "converters/w3d/mesh/CIFXUpdateSetHolder.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/scene/ModelDataInterface.h"
#include "converters/w3d/scene/ModelResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/resources/StyleInterface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Adaptive contexts of the resolution steps.
enum : std::uint32_t {
    // These numbers go to the bit stream as contexts, so they are part of the format. Values of
    // one kind share a context: the x, y and z differences of a position all use kPositionDelta,
    // and both texture coordinates use kTexDelta.
    kNewVertices = 1,
    kNewFaces = 2,
    kUpdates = 3,
    kTouched = 4,
    kPositionIndex = 5,
    kPositionCorner = 6,
    kPositionSigns = 7,
    kPositionDelta = 8,
    kNormalIndex = 9,
    kNormalCorner = 10,
    kNormalSigns = 11,
    kNormalZ = 12,
    kTexCorner = 14,
    kTexIndex = 15,
    kTexSigns = 16,
    kTexDelta = 17,
    kWeightCount = 18,
    kUpdateFace = 21,
    kUpdateCorner = 22,
    kUpdateNew = 23,
    kUpdateOld = 24,
    kCornerKind = 25,
    kCornerNew = 26,
    kCornerFace = 27,
    kCornerDelta = 28,
    kFaceFlags = 29,
    kCornerFlags = 30,
    kNeighbourKind = 31,
    kNeighbourMesh = 32,
    kNeighbourAhead = 33,
    kNeighbourFace = 34,
    kNeighbourMoves = 35,
    kNeighbourBelow = 36,
};

// Contexts from here up stand for a fixed range instead of adaptive statistics; Block::Static adds
// the range to this base.
constexpr std::uint32_t kStaticBase = 1024;
// Written in place of a corner number, 0 to 2, when no touched corner can serve as a predictor. No
// face index follows it.
constexpr std::uint32_t kNoCorner = 4;

// Rounds halves up, so 2.5 gives 3, and caps the result so that the cast stays within 32 bits. It
// suits only values that are not negative, which is why callers pass magnitudes and write the
// signs apart.
std::uint32_t Round(double x) {
    return static_cast<std::uint32_t>(std::min(x + 0.5, 4294967295.0));
}

struct V3 {
    double x = 0, y = 0, z = 0;
};
double Dot(const V3& a, const V3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Normalised(V3 v) {
    const double l = std::sqrt(Dot(v, v));
    // A vector of length 0 comes back unchanged, as dividing by its length would give no numbers.
    return l > 0 ? V3{v.x / l, v.y / l, v.z / l} : v;
}

// Quantisation steps of a quality.
struct Steps {
    float position = 1, texCoord = 1, normal = 1, normalAngle = 1, weight = 1;
};

// Higher quality gives finer steps. The position step is a fraction of the radius, so precision
// follows the size of the model; the other steps do not depend on size. Quality 999 divides the
// radius into about 4096 steps, while 1000 is a case of its own with 262144: a radius of 10 then
// gives a step of about 0.000038.
Steps StepsFor(std::uint32_t quality, float radius) {
    double fp, ft, fa;
    if (quality == 1000) {
        fp = 262144.0;
        ft = 16384.0;
        fa = 512.0;
    } else {
        fp = std::pow(1.0041759124430045, quality + 997.0);
        ft = std::pow(1.002229451489052, quality + 1741.0);
        fa = 48.34150314331055;
    }
    // A resource of radius 0 (or none) would have a step of 0.
    const double r = radius > 0 && std::isfinite(radius) ? radius : 1.0;
    Steps s;
    s.position = static_cast<float>(r / fp);
    s.texCoord = s.normal = s.weight = static_cast<float>(1.0 / ft);
    s.normalAngle = static_cast<float>(1.0 / static_cast<float>(fa));
    return s;
}

// One bit stream made into one block.
class Block {
public:
    // Has to succeed before any other call, since the field writers use the stream without a
    // check. The flag picks which of the two stream interfaces is asked for.
    IFXRESULT Open(bool secondId) {
        return IFXCreateComponent(CID_CIFXBitStream, secondId ? IID_BitStreamInterface2 : IID_BitStreamInterface,
                                  &m_stream);
    }
    ~Block() { IFXRelease(m_stream); }
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Fields are written until the first failure, which is kept.
    void U8(std::uint32_t v) { Keep(m_stream->PutU8(v)); }
    void U32(std::uint32_t v) { Keep(m_stream->PutU32(v)); }
    void F32(float v) { Keep(m_stream->PutF32(v)); }
    void Str(const IFXString& s) {
        // A string without a buffer is written as a 16-bit zero in place of its text.
        if (s.HasBuffer())
            Keep(m_stream->PutString(s));
        else
            Keep(m_stream->PutU16(0));
    }
    void C32(std::uint32_t context, std::uint32_t v) { Keep(m_stream->PutCompressedU32(context, v)); }
    void C8(std::uint32_t context, std::uint32_t v) { Keep(m_stream->PutCompressedU8(context, v)); }
    // The value is coded against a range the reader can work out from earlier fields. Static(20,
    // 4) uses context 1044.
    void Static(std::uint32_t range, std::uint32_t v) { C32(kStaticBase + range, v); }
    void Align() { Keep(m_stream->AlignToNibble()); }
    IFXRESULT Result() const { return m_result; }

    // Refuses to queue anything once a field has failed, so a damaged block never reaches the
    // queue. The local reference is released whether or not the queue took the block.
    IFXRESULT Queue(BlockQueueInterface* queue, std::uint32_t type, std::uint32_t priority) {
        if (IFXFAILURE(m_result))
            return m_result;
        DataBlockInterface* block = nullptr;
        IFXRESULT r = m_stream->TakeDataBlock(&block);
        if (IFXSUCCESS(r))
            r = block->SetBlockType(type);
        if (IFXSUCCESS(r))
            r = block->SetPriority(priority);
        if (IFXSUCCESS(r))
            r = queue->Add(block);
        IFXRelease(block);
        return r;
    }

private:
    // Later fields still go to the stream after a failure, but they cannot replace the first
    // error, which is the one that tells what went wrong.
    void Keep(IFXRESULT r) {
        if (IFXSUCCESS(m_result) && IFXFAILURE(r))
            m_result = r;
    }
    BitStreamInterface* m_stream = nullptr;
    IFXRESULT m_result = IFX_OK;
};

// Where walks across neighbours from the corners of a step's touched faces
// lead in fewer than five moves: for each face reached, the fewest moves and
// the first corner (3 * touched face + corner) that takes them.
struct NeighbourReach {
    bool built = false;
    // A walk met a record that is not there; each search then walks on its
    // own, failing where it meets one.
    bool broken = false;
    std::unordered_map<std::uint64_t, std::pair<std::uint32_t, std::uint32_t>> best;
};

std::uint64_t FaceKey(std::uint32_t mesh, std::uint32_t face) {
    // The mesh is widened before the shift, otherwise its bits would be lost. Mesh 1, face 5 gives
    // 0x100000005.
    return (std::uint64_t{mesh} << 32) | face;
}

// How far one mesh has been written. It lives across continuation blocks, so a new block goes on
// where the last one stopped. verticesWritten and facesWritten are also the indices that the next
// new vertex and face get.
struct MeshCursor {
    std::uint32_t nextStep = 0;
    std::uint32_t verticesWritten = 0;
    std::uint32_t facesWritten = 0;
    std::uint32_t nextUpdate = 0;
};

// Writes the blocks of one resource. The order is Declaration, StepMap, Neighbours if the set has
// neighbour data, then Continuation until it reports the last block. The pointers are borrowed
// without a reference and the name is held by reference, so all of them have to outlive the
// writer.
class ResourceWriter {
public:
    ResourceWriter(ModelResourceInterface* resource, ModelDataInterface* data, CIFXMeshSet* set,
                   CIFXCompiledUpdateSet* updates, const IFXString& name, bool hasName, std::uint32_t quality,
                   BlockQueueInterface* queue)
        : m_resource(resource), m_data(data), m_set(set), m_updates(updates), m_name(name), m_hasName(hasName),
          m_quality(quality), m_queue(queue), m_cursor(set->MeshCount()) {}

    IFXRESULT Declaration();
    IFXRESULT StepMap();
    IFXRESULT Neighbours();
    // 0x02080007 once every authoring step is written.
    IFXRESULT Continuation(std::uint32_t budget, std::uint32_t priority);
    // Both holders back to step 0.
    void Finish();
    // Also covers the case where writing stops early on a failure, so that the holders do not stay
    // at a middle step.
    ~ResourceWriter() { Finish(); }
    ResourceWriter(const ResourceWriter&) = delete;
    ResourceWriter& operator=(const ResourceWriter&) = delete;

private:
    void Name(Block& b) {
        if (m_hasName)
            b.Str(m_name);
    }
    IFXRESULT WriteStep(Block& b, std::uint32_t mesh);
    IFXRESULT WriteNeighbours(Block& b, std::uint32_t mesh, std::uint32_t face,
                              const std::vector<std::uint32_t>& touched, NeighbourReach& reach);

    ModelResourceInterface* m_resource;
    ModelDataInterface* m_data;
    CIFXMeshSet* m_set;
    CIFXCompiledUpdateSet* m_updates;
    const IFXString& m_name;
    bool m_hasName;
    std::uint32_t m_quality;
    BlockQueueInterface* m_queue;
    // Set by Declaration from the quality and the radius; WriteStep quantises with the same floats
    // that the declaration block carries.
    Steps m_steps;
    std::vector<MeshCursor> m_cursor;
    // Number of authoring steps already written, counted over all continuation blocks.
    std::uint32_t m_reached = 0;
    std::unique_ptr<CIFXUpdateSetHolder> m_own;
    CIFXNeighbourHolder* m_neighbours = nullptr;
    CIFXStepIndex m_index;
};

IFXRESULT ResourceWriter::Declaration() {
    IFXRESULT r = m_resource->SetResolution(0.0f);
    if (IFXFAILURE(r))
        return r;
    Block b;
    r = b.Open(false);
    if (IFXFAILURE(r))
        return r;
    Name(b);
    const bool neighbours = m_set->NeighbourData() != nullptr;
    // Two independent bits: 2 for neighbour data and 4 for the encoding flag, so a resource with
    // both writes 6.
    b.U32((neighbours ? 2u : 0u) | (m_data->GetEncodingFlag() ? 4u : 0u));
    const std::uint32_t meshes = m_set->MeshCount();
    b.U32(meshes);
    const float* volumes = nullptr;
    // Volumes are optional; without them each mesh gets 0, which keeps the layout of the record
    // the same.
    if (IFXFAILURE(m_data->GetVolumes(&volumes)))
        volumes = nullptr;
    for (std::uint32_t m = 0; m < meshes; ++m) {
        const CIFXMesh* mesh = m_set->Mesh(m);
        const MeshSteps& steps = *m_updates->Steps(m);
        b.U32(mesh->VertexCapacity());
        b.U32(mesh->FaceCapacity());
        b.U32(steps.faceUpdateCount);
        b.U32(steps.stepCount);
        b.F32(volumes ? volumes[m] : 0.0f);
        std::uint32_t attributes = 0;
        mesh->GetAttributes(&attributes);
        // The mask drops bits 2 and 3 and everything above bit 7: 0x0F is written as 0x03.
        b.U32(attributes & 0xF3u);
    }
    PaletteInterface* styles = nullptr;
    std::vector<std::uint32_t> ids;
    // The ids are gathered first because their count has to be written ahead of the entries.
    // Without a palette the list stays empty and the count is 0.
    if (IFXSUCCESS(m_data->GetStylePalette(&styles))) {
        std::uint32_t id = 0;
        for (IFXRESULT walk = styles->First(&id); IFXSUCCESS(walk); walk = styles->Next(&id))
            ids.push_back(id);
    }
    b.U32(static_cast<std::uint32_t>(ids.size()));
    for (std::uint32_t id : ids) {
        IFXString name;
        styles->GetName(id, &name);
        b.Str(name);
        StyleInterface* style = nullptr;
        styles->GetResourceInterface(id, IID_StyleInterface, reinterpret_cast<void**>(&style));
        for (std::uint32_t m = 0; m < meshes; ++m) {
            IFXString shader;
            // Each style writes one shader name per mesh, so a missing style or name is written as
            // an empty string to keep the number of entries right.
            if (!style || IFXFAILURE(style->GetShaderName(m, &shader)))
                shader.Assign("");
            b.Str(shader);
        }
        IFXRelease(style);
    }
    IFXRelease(styles);
    float sphere[4] = {0, 0, 0, 0};
    // The bounds are read at full resolution, as at resolution 0 they would not cover the whole
    // model. The resource then goes back to the lowest state, from which the steps are replayed.
    m_resource->SetResolution(1.0f);
    m_data->GetBounds(sphere);
    m_resource->SetResolution(0.0f);
    for (float v : sphere)
        b.F32(v);
    float bias = 1.0f;
    if (IFXFAILURE(m_resource->GetAutoResolutionBias(&bias)))
        bias = 1.0f;
    b.F32(bias);
    // If the bounds could not be read the sphere is still all zeros, and StepsFor then takes a
    // radius of 1.
    m_steps = StepsFor(m_quality, sphere[3]);
    b.F32(m_steps.position);
    b.F32(m_steps.texCoord);
    b.F32(m_steps.normal);
    b.F32(m_steps.normalAngle);
    b.F32(m_steps.weight);
    b.U32(m_updates->AuthorStepCount());
    b.Align();
    return b.Queue(m_queue, kIFXModelDeclarationBlock, 0);
}

IFXRESULT ResourceWriter::StepMap() {
    Block b;
    IFXRESULT r = b.Open(true);
    if (IFXFAILURE(r))
        return r;
    Name(b);
    for (std::uint32_t m = 0; m < m_set->MeshCount(); ++m) {
        const std::vector<std::int32_t>& map = *m_updates->StepMap(m);
        // Each mesh starts again from 0. A map of 2, 5, 9 is written as 2, 3, 4, since small
        // differences pack better than the step numbers themselves.
        std::int32_t previous = 0;
        for (std::uint32_t k = 0; k < m_updates->Steps(m)->stepCount; ++k) {
            b.C32(kNewVertices, static_cast<std::uint32_t>(map[k] - previous));
            previous = map[k];
        }
    }
    b.U32(0);
    b.Align();
    return b.Queue(m_queue, kIFXModelStepMapBlock, 0);
}

IFXRESULT ResourceWriter::Neighbours() {
    CIFXNeighbourHolder* holder = nullptr;
    IFXRESULT r = m_resource->GetNeighbourHolder(&holder);
    if (IFXFAILURE(r))
        return r;
    Block b;
    r = b.Open(false);
    if (IFXFAILURE(r))
        return r;
    Name(b);
    const std::uint32_t steps = m_updates->AuthorStepCount();
    b.U32(steps);
    // Each splice is written as its two ring entries.
    for (std::uint32_t w = 0; w < steps; ++w) {
        const std::vector<IFXNeighbourChange>& list = holder->GetChangeList(w);
        // The contexts 1 to 5 here are numbered for this block alone and have nothing to do with
        // the names used for the resolution steps. Face indices are written as plain words,
        // without a context.
        b.C32(1, static_cast<std::uint32_t>(list.size()));
        for (const IFXNeighbourChange& c : list) {
            b.C32(2, c.first.mesh);
            b.U32(c.first.face);
            b.C32(3, c.first.corner);
            b.C32(4, c.second.mesh);
            b.U32(c.second.face);
            b.C32(5, c.second.corner);
        }
    }
    b.U32(0);
    b.Align();
    return b.Queue(m_queue, kIFXModelNeighbourBlock, 0);
}

IFXRESULT ResourceWriter::Continuation(std::uint32_t budget, std::uint32_t priority) {
    // All blocks of a resource are made in one go, so the holders may stay
    // where a block leaves them instead of going back to step 0 and up again
    // for the next; they return to step 0 after the last block.
    IFXRESULT r = IFX_OK;
    // Done on the first call only; later calls go on with the same holders and cursors. The update
    // holder starts at the lowest resolution, which Declaration has set.
    if (!m_own) {
        m_own = std::make_unique<CIFXUpdateSetHolder>();
        r = m_own->InitializeAtLowest(m_set, m_updates);
        if (IFXFAILURE(r))
            return r;
        try {
            m_index.Build(*m_updates);
        } catch (const std::bad_alloc&) {
            return IFX_E_OUT_OF_MEMORY;
        }
        // Without the holder the neighbour records are simply not moved along with the steps.
        if (m_set->NeighbourData() && IFXFAILURE(m_resource->GetNeighbourHolder(&m_neighbours)))
            m_neighbours = nullptr;
    }
    Block b;
    r = b.Open(false);
    if (IFXFAILURE(r))
        return r;
    Name(b);
    const std::uint32_t total = m_updates->AuthorStepCount();
    // With 300 steps and a budget of 255 the first block takes 255 and the next one 45. With no
    // steps at all, one block with a count of 0 is still written and reported as the last.
    const std::uint32_t n = std::min(budget, total - m_reached);
    b.U32(n);
    for (std::uint32_t i = 0; i < n && IFXSUCCESS(r); ++i) {
        const std::uint32_t w = m_reached++;
        // Both holders are brought to w before the step is written, so WriteStep sees the faces
        // and neighbours as they are just before the updates of step w. It relies on this when it
        // looks up a corner's old vertex.
        m_own->SetResolution(w);
        if (m_neighbours)
            m_neighbours->SetStep(w);
        // A mesh writes the step that authoring step w made, when it has one.
        if (m_index.Ordered()) {
            // The index lists the meshes that have a step at w, which saves passing over all
            // meshes for each step. If it is not ordered, the loop below compares each mesh's
            // cursor with the step map instead.
            for (const std::uint32_t* m = m_index.Begin(w); m != m_index.End(w) && IFXSUCCESS(r); ++m)
                r = WriteStep(b, *m);
            continue;
        }
        for (std::uint32_t m = 0; m < m_set->MeshCount() && IFXSUCCESS(r); ++m) {
            const MeshSteps& steps = *m_updates->Steps(m);
            const MeshCursor& c = m_cursor[m];
            // The comparison is made in 64 bits because the map is signed and w is not. Using <=
            // also picks up a step whose map entry lies before w, at one step per mesh and round.
            if (c.nextStep < steps.stepCount &&
                (*m_updates->StepMap(m))[c.nextStep] <= static_cast<std::int64_t>(w))
                r = WriteStep(b, m);
        }
    }
    if (IFXSUCCESS(r)) {
        b.U32(0);
        b.Align();
        r = b.Queue(m_queue, kIFXModelContinuationBlock, priority);
    }
    // After the last block or a failure nothing more will be written, so the holders go back at
    // once.
    if (IFXFAILURE(r) || m_reached >= total)
        Finish();
    if (IFXFAILURE(r))
        return r;
    return m_reached >= total ? IFX_W_LAST_BLOCK : IFX_OK;
}

// May be called repeatedly, as Continuation and the destructor both do: the pointers are cleared,
// so a second call does nothing. The update holder has to be set to 0 before it is destroyed.
void ResourceWriter::Finish() {
    if (m_own)
        m_own->SetResolution(0);
    if (m_neighbours)
        m_neighbours->SetStep(0);
    m_own.reset();
    m_neighbours = nullptr;
}

// Writes one step of one mesh: the counts, the touched faces, the new vertices, the face updates,
// then the new faces. Later parts name faces by their place in the touched list, so that list has
// to go first. The cursor moves on as the parts are written.
IFXRESULT ResourceWriter::WriteStep(Block& b, std::uint32_t m) {
    CIFXMesh* mesh = m_set->Mesh(m);
    const MeshSteps& steps = *m_updates->Steps(m);
    MeshCursor& c = m_cursor[m];
    const MeshStep& step = steps.steps[c.nextStep];
    // The sums are made in 64 bits so that large counts cannot wrap round and pass. A step that
    // would run past the updates or the mesh's capacity fails before any of its fields is written.
    if (std::uint64_t{c.nextUpdate} + step.faceUpdateCount > steps.faceUpdates.size() ||
        std::uint64_t{c.verticesWritten} + step.newVertexCount > mesh->VertexCapacity() ||
        std::uint64_t{c.facesWritten} + step.newFaceCount > mesh->FaceCapacity())
        return IFX_E_UNDEFINED;
    const CompiledFaceUpdate* updates = steps.faceUpdates.data() + c.nextUpdate;
    b.C32(kNewVertices, step.newVertexCount);
    b.C32(kUpdates, step.faceUpdateCount);
    b.C32(kNewFaces, step.newFaceCount);

    std::vector<std::uint32_t> touched;
    for (std::uint32_t i = 0; i < step.faceUpdateCount; ++i)
        touched.push_back(updates[i].face);
    // Sorted and free of duplicates, since a face may be updated at more than one corner. The
    // differences below and the binary searches later on need the rising order.
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    b.C32(kTouched, static_cast<std::uint32_t>(touched.size()));
    const std::uint32_t faceRange = c.facesWritten;
    // Each face is written as the distance from the one before, against the range still left. With
    // 20 faces written and 4, 9, 12 touched, the values are 4, 5, 3 and the ranges 20, 16, 11.
    for (std::size_t i = 0; i < touched.size(); ++i)
        b.Static(i == 0 ? faceRange : faceRange - touched[i - 1], i == 0 ? touched[0] : touched[i] - touched[i - 1]);

    const std::uint32_t* faces = mesh->Faces();
    std::uint32_t attributes = 0;
    mesh->GetAttributes(&attributes);
    IFXIterator positions, normals;
    mesh->GetPositions(&positions);
    const bool hasNormals = (attributes & IFX_MESH_NORMALS) && IFXSUCCESS(mesh->GetNormals(&normals));
    const std::uint32_t layers = IFXMeshLayerCount(attributes);
    // Reads n floats by byte copy, which makes no demand on the alignment of the vertex data.
    // Components past n stay 0, so texture coordinates can share the three-component distance.
    const auto vec = [](const IFXIterator& it, std::uint32_t v, int n) {
        float f[3] = {0, 0, 0};
        std::memcpy(f, it.pointer + std::size_t{v} * it.stride, 4 * static_cast<std::size_t>(n));
        return V3{f[0], f[1], f[2]};
    };
    // Puts the rebuilt value in place of the exact one. Encoding thereby changes the mesh, and it
    // has to: a later step that predicts from this vertex must use the value a reader gets, or the
    // errors would add up.
    const auto store = [](const IFXIterator& it, std::uint32_t v, const V3& value, int n) {
        const float f[3] = {static_cast<float>(value.x), static_cast<float>(value.y), static_cast<float>(value.z)};
        std::memcpy(it.pointer + std::size_t{v} * it.stride, f, 4 * static_cast<std::size_t>(n));
    };
    // Vertices from this index on are new in this step; those below it come from earlier steps.
    const std::uint32_t firstNew = c.verticesWritten;
    // A touched face naming a new vertex would see its value change while
    // the step is written; its searches then pass over every corner.
    bool cornersFixed = true;
    for (const std::uint32_t f : touched)
        for (std::uint32_t k = 0; k < 3; ++k)
            cornersFixed = cornersFixed && faces[3 * std::size_t{f} + k] < firstNew;
    // One search per kind of value, built at its first use. When indexed stays false, the search
    // goes over all touched corners instead.
    struct Search {
        bool built = false;
        bool indexed = false;
        CIFXNearestCorner index;
    };
    // Positions, normals, then one per texture layer.
    std::vector<Search> searches(2 + std::size_t{layers});
    // The corner of a touched face nearest to a value; a later corner wins
    // only when strictly nearer.
    const auto nearest = [&](std::size_t slot, const IFXIterator& it, int n, const V3& value,
                             std::uint32_t* index, std::uint32_t* corner, V3* found) {
        Search& s = searches[slot];
        // Marked as built before the attempt, so a build that does not succeed is not tried again
        // for each vertex.
        if (!s.built) {
            s.built = true;
            if (cornersFixed) {
                std::vector<CIFXNearestCorner::Point> values;
                values.reserve(3 * touched.size());
                for (const std::uint32_t f : touched)
                    for (std::uint32_t k = 0; k < 3; ++k) {
                        const V3 p = vec(it, faces[3 * std::size_t{f} + k], n);
                        values.push_back({p.x, p.y, p.z});
                    }
                s.indexed = s.index.Build(values);
            }
        }
        if (s.indexed) {
            std::uint32_t number = 0;
            CIFXNearestCorner::Point p;
            *corner = kNoCorner;
            // Corners were added face by face, three at a time, so number 7 is corner 1 of the
            // touched face at place 2.
            if (s.index.Find({value.x, value.y, value.z}, &number, &p)) {
                *index = number / 3;
                *corner = number % 3;
                *found = {p.x, p.y, p.z};
            }
            return;
        }
        // The plain scan gives the lowest place and corner among equals. With no touched faces the
        // corner stays kNoCorner and neither the index nor the found value is set.
        double best = 0;
        *corner = kNoCorner;
        for (std::uint32_t i = 0; i < touched.size(); ++i)
            for (std::uint32_t k = 0; k < 3; ++k) {
                const V3 p = vec(it, faces[3 * std::size_t{touched[i]} + k], n);
                const V3 d{p.x - value.x, p.y - value.y, p.z - value.z};
                const double dist = Dot(d, d);
                if (*corner == kNoCorner || dist < best) {
                    best = dist;
                    *index = i;
                    *corner = k;
                    *found = p;
                }
            }
    };

    for (std::uint32_t k = 0; k < step.newVertexCount; ++k) {
        const std::uint32_t v = c.verticesWritten++;
        std::uint32_t index = 0, corner = kNoCorner;
        if (attributes & IFX_MESH_POSITIONS) {
            // Stays at the origin if there is no touched corner, so the first vertices are coded
            // as full coordinates.
            V3 predictor;
            const V3 p = vec(positions, v, 3);
            nearest(0, positions, 3, p, &index, &corner, &predictor);
            b.C8(kPositionCorner, corner);
            if (corner != kNoCorner)
                b.C32(kPositionIndex, index);
            const double d[3] = {p.x - predictor.x, p.y - predictor.y, p.z - predictor.z};
            // One bit per axis: a difference of (-1, 2, -3) gives 1 + 4 = 5. The magnitudes follow
            // unsigned.
            b.C8(kPositionSigns, (d[0] < 0 ? 1u : 0u) | (d[1] < 0 ? 2u : 0u) | (d[2] < 0 ? 4u : 0u));
            double rebuilt[3];
            const double base[3] = {predictor.x, predictor.y, predictor.z};
            for (int a = 0; a < 3; ++a) {
                // With a step of 0.1 and a difference of -0.37, q is 4 and the rebuilt coordinate
                // lies 0.4 below the predictor. The error is at most about half a step.
                const std::uint32_t q = Round(std::fabs(d[a]) / m_steps.position);
                b.C32(kPositionDelta, q);
                rebuilt[a] = base[a] + (d[a] < 0 ? -1.0 : 1.0) * q * static_cast<double>(m_steps.position);
            }
            store(positions, v, {rebuilt[0], rebuilt[1], rebuilt[2]}, 3);
        }
        if (hasNormals) {
            V3 p{0, 0, 1};
            const V3 n = vec(normals, v, 3);
            nearest(1, normals, 3, n, &index, &corner, &p);
            if (corner == kNoCorner)
                p = {0, 0, 1};
            V3 e1, e2;
            // The normal is coded in a frame whose third axis is the predictor, so a good
            // prediction has a local z near 1. For a predictor along the z axis s would be 0 and
            // the divisions below would fail, so the axes are then used as they stand.
            const bool turn = std::fabs(p.z) < 1;
            V3 local = n;
            if (turn) {
                const double s = std::sqrt(1 - p.z * p.z);
                e1 = {p.z * p.x / s, p.z * p.y / s, -s};
                e2 = {-p.y / s, p.x / s, 0};
                local = {Dot(n, e1), Dot(n, e2), Dot(n, p)};
            }
            local = Normalised(local);
            const double step = m_steps.normal;
            const std::uint32_t kz = Round(std::fabs(local.z) / step);
            std::uint32_t angle = 0;
            // At the largest kz the rebuilt normal is the pole itself, where an angle means
            // nothing, so it stays 0.
            if (kz < Round(1.0 / step)) {
                // The radius of the circle at this height. Written as a product it loses less
                // precision near the pole than 1 - z * z, and taking at least |x| keeps the ratio
                // for acos at 1 or below.
                const double r = std::max(std::sqrt((1 - local.z) * (1 + local.z)), std::fabs(local.x));
                if (r > 0)
                    angle = Round(std::acos(std::min(1.0, std::fabs(local.x) / r)) * r / m_steps.normalAngle);
            }
            b.C8(kNormalCorner, corner);
            if (corner != kNoCorner)
                b.C32(kNormalIndex, index);
            b.C8(kNormalSigns, (local.x < 0 ? 1u : 0u) | (local.y < 0 ? 2u : 0u) | (local.z < 0 ? 4u : 0u));
            b.C32(kNormalZ, kz);
            // From here on the rounded z is used, not the exact one, because a reader has only kz
            // to derive the range and the radius from.
            const double z = std::min(1.0, kz * step);
            // The quarter arc in steps, plus one. With a step of 1/16384 and z = 0.5 the range is
            // 22288 + 1 = 22289; at z = 1 it is 1.
            const std::uint32_t range = Round(1.5707963267948966 * std::sqrt((1 - z) * (1 + z)) / step) + 1;
            b.Static(range, angle);
            V3 back{0, 0, z};
            // Repeats what a reader does: arc length back to an angle, then a point on the circle.
            // At z = 1 the radius is 0, so the division is skipped.
            if (z < 1) {
                const double r = std::sqrt((1 - z) * (1 + z));
                const double a = angle * static_cast<double>(m_steps.normalAngle) / r;
                back.x = r * std::cos(a);
                back.y = r * std::sin(a);
            }
            // The fields held magnitudes only, so the signs go back on before the vector is turned
            // out of the local frame.
            if (local.x < 0)
                back.x = -back.x;
            if (local.y < 0)
                back.y = -back.y;
            if (local.z < 0)
                back.z = -back.z;
            if (turn)
                back = {back.x * e1.x + back.y * e2.x + back.z * p.x, back.x * e1.y + back.y * e2.y + back.z * p.y,
                        back.x * e1.z + back.y * e2.z + back.z * p.z};
            store(normals, v, Normalised(back), 3);
        }
        for (std::uint32_t layer = 0; layer < layers; ++layer) {
            IFXIterator tex;
            if (IFXFAILURE(mesh->GetTexCoords(&tex, layer)))
                continue;
            // Without a touched corner the middle of the unit square serves as predictor.
            V3 p{0.5, 0.5, 0};
            const V3 t = vec(tex, v, 2);
            nearest(2 + std::size_t{layer}, tex, 2, t, &index, &corner, &p);
            if (corner == kNoCorner)
                p = {0.5, 0.5, 0};
            b.C8(kTexCorner, corner);
            if (corner != kNoCorner)
                b.C32(kTexIndex, index);
            const double du = t.x - p.x, dv = t.y - p.y;
            // As with positions: a u of 0.3 against a predictor of 0.5 sets bit 1, and the size
            // 0.2 is written in steps.
            b.C8(kTexSigns, (du < 0 ? 1u : 0u) | (dv < 0 ? 2u : 0u));
            const std::uint32_t qu = Round(std::fabs(du) / m_steps.texCoord);
            const std::uint32_t qv = Round(std::fabs(dv) / m_steps.texCoord);
            b.C32(kTexDelta, qu);
            b.C32(kTexDelta, qv);
            store(tex,
                  v,
                  {p.x + (du < 0 ? -1.0 : 1.0) * qu * static_cast<double>(m_steps.texCoord),
                   p.y + (dv < 0 ? -1.0 : 1.0) * qv * static_cast<double>(m_steps.texCoord), 0},
                  2);
        }
        // No skeleton: no weights.
        b.C32(kWeightCount, 0);
    }

    for (std::uint32_t i = 0; i < step.faceUpdateCount; ++i) {
        const CompiledFaceUpdate& u = updates[i];
        // The search always finds the face, as the touched list was made from these same updates.
        const auto at = std::lower_bound(touched.begin(), touched.end(), u.face);
        b.C32(kUpdateFace, static_cast<std::uint32_t>(at - touched.begin()));
        b.C8(kUpdateCorner, u.corner);
        // 0 means that the plain index of an older vertex follows. A new vertex is written as its
        // offset plus one: with firstNew at 10, vertex 12 gives 3.
        if (u.newVertex < firstNew) {
            b.C32(kUpdateNew, 0);
            b.U32(u.newVertex);
        } else {
            b.C32(kUpdateNew, 1 + u.newVertex - firstNew);
        }
        // The corner that still holds the old vertex, found in the faces as they are before this
        // step. 3 means that no corner holds it, and its index then follows in full.
        std::uint32_t holder = 3;
        for (std::uint32_t k = 0; k < 3 && holder == 3; ++k)
            if (faces[3 * std::size_t{u.face} + k] == u.oldVertex)
                holder = k;
        b.C8(kUpdateOld, holder);
        if (holder == 3)
            b.U32(u.oldVertex);
    }
    // Advanced only now, because the updates of this step were reached from the old position.
    c.nextUpdate += step.faceUpdateCount;

    CIFXLowerCorner lower;
    bool lowerBuilt = false;
    // Shared by all new faces of the step: neither the touched list nor the neighbour records
    // change while they are written, so the walks need to be made only once.
    NeighbourReach reach;
    for (std::uint32_t k = 0; k < step.newFaceCount; ++k) {
        const std::uint32_t face = c.facesWritten;
        for (std::uint32_t corner = 0; corner < 3; ++corner) {
            const std::uint32_t v = faces[3 * std::size_t{face} + corner];
            // The corner's kind is 1 for a vertex made in this step, 0 for a plain index, and 2 to
            // 4 for a difference from corner 0 to 2 of a touched face.
            if (v >= firstNew) {
                b.C8(kCornerKind, 1);
                b.C32(kCornerNew, v - firstNew);
                continue;
            }
            // The touched corner of the nearest vertex index not above v.
            if (!lowerBuilt) {
                std::vector<std::uint32_t> vertices;
                vertices.reserve(3 * touched.size());
                for (const std::uint32_t f : touched)
                    for (std::uint32_t l = 0; l < 3; ++l)
                        vertices.push_back(faces[3 * std::size_t{f} + l]);
                lower.Build(vertices);
                lowerBuilt = true;
            }
            std::uint32_t number = 0, bestDelta = 0;
            // If v is 17 and the nearest touched vertex not above it is 15 at corner 1, the kind
            // is 3, followed by the place of that face and a difference of 2.
            const bool below = lower.Find(v, &number, &bestDelta);
            const std::uint32_t bestIndex = number / 3, bestCorner = below ? number % 3 : kNoCorner;
            if (bestCorner == kNoCorner) {
                b.C8(kCornerKind, 0);
                b.U32(v);
            } else {
                b.C8(kCornerKind, 2 + bestCorner);
                b.C32(kCornerFace, bestIndex);
                b.C32(kCornerDelta, bestDelta);
            }
        }
        // Runs before facesWritten goes up, so WriteNeighbours sees the current face as the first
        // one not yet written.
        if (m_set->NeighbourData()) {
            const IFXRESULT r = WriteNeighbours(b, m, face, touched, reach);
            if (IFXFAILURE(r))
                return r;
        }
        ++c.facesWritten;
    }
    ++c.nextStep;
    return b.Result();
}

// Writes the flags of a new face and then its three neighbours, each in the first form that fits:
// ahead of the written faces, reached by a short walk from a touched corner, as a distance from a
// touched face, or as a plain index.
IFXRESULT ResourceWriter::WriteNeighbours(Block& b, std::uint32_t mesh, std::uint32_t face,
                                          const std::vector<std::uint32_t>& touched, NeighbourReach& reach) {
    const CIFXNeighbourData& data = *m_set->NeighbourData();
    const auto record = [&](std::uint32_t m, std::uint32_t f) -> const IFXNeighbourRecord* {
        // Null for a mesh or face outside the records, so the walks can follow stored links
        // without reading past the end.
        return m < data.MeshCount() && f < data.RecordCount(m) ? &data.Records(m)[f] : nullptr;
    };
    const IFXNeighbourRecord* own = record(mesh, face);
    if (!own)
        return IFX_E_UNDEFINED;
    b.C8(kFaceFlags, own->faceFlags);
    for (std::uint32_t j = 0; j < 3; ++j)
        b.C8(kCornerFlags, own->cornerFlags[j]);
    const std::uint32_t written = m_cursor[mesh].facesWritten;
    for (std::uint32_t j = 0; j < 3; ++j) {
        const std::uint32_t m = own->mesh[j], f = own->face[j];
        // The face itself or a later one cannot be found from touched faces, so its distance ahead
        // is written. A neighbour equal to the face being written gives 0.
        if (f >= written) {
            b.C8(kNeighbourKind, 5);
            b.C32(kNeighbourMesh, m);
            b.C32(kNeighbourAhead, f - written);
            continue;
        }
        // The start among the touched faces' corners that reaches (m, f) in
        // the fewest moves across neighbours.
        std::uint32_t bestMoves = 5, bestIndex = 0, bestCorner = kNoCorner;
        if (!reach.built) {
            reach.built = true;
            // Room for the most that can be entered: three corners per face and five places per
            // walk.
            reach.best.reserve(15 * touched.size());
            for (std::uint32_t i = 0; i < touched.size() && !reach.broken; ++i)
                for (std::uint32_t l = 0; l < 3 && !reach.broken; ++l) {
                    std::uint32_t cm = mesh, cf = touched[i], cc = l;
                    for (std::uint32_t moves = 0; moves < 5; ++moves) {
                        // Starts are tried in rising order and only a strictly shorter walk
                        // replaces an entry, so among equals the first start stays. The search for
                        // a broken reach keeps the same rule, which makes both give the same
                        // answer.
                        const auto [at, added] = reach.best.try_emplace(FaceKey(cm, cf), moves, 3 * i + l);
                        if (!added && moves < at->second.first)
                            at->second = {moves, 3 * i + l};
                        const IFXNeighbourRecord* next = record(cm, cf);
                        if (!next) {
                            reach.broken = true;
                            break;
                        }
                        // The mesh and face have to be read before cc changes, since cc picks the
                        // link. The flags of the same link then tell at which corner the walk
                        // enters the neighbour.
                        const std::uint32_t nm = next->mesh[cc], nf = next->face[cc];
                        cc = next->cornerFlags[cc] & IFX_NEIGHBOUR_CORNER_MASK;
                        cm = nm;
                        cf = nf;
                    }
                }
            // A half-filled table would hide the missing record, so it is dropped and each
            // neighbour is searched afresh.
            if (reach.broken)
                reach.best.clear();
        }
        if (!reach.broken) {
            const auto at = reach.best.find(FaceKey(m, f));
            if (at != reach.best.end()) {
                bestMoves = at->second.first;
                bestIndex = at->second.second / 3;
                bestCorner = at->second.second % 3;
            }
        }
        for (std::uint32_t i = 0; reach.broken && i < touched.size(); ++i)
            for (std::uint32_t l = 0; l < 3; ++l) {
                std::uint32_t cm = mesh, cf = touched[i], cc = l;
                // Stopping at bestMoves means that a walk no better than the one found is cut
                // short, and a missing record beyond that point does no harm. One met earlier ends
                // the step with an error.
                for (std::uint32_t moves = 0; moves < 5 && moves < bestMoves; ++moves) {
                    if (cm == m && cf == f) {
                        bestMoves = moves;
                        bestIndex = i;
                        bestCorner = l;
                        break;
                    }
                    const IFXNeighbourRecord* at = record(cm, cf);
                    if (!at)
                        return IFX_E_UNDEFINED;
                    const std::uint32_t nm = at->mesh[cc], nf = at->face[cc];
                    cc = at->cornerFlags[cc] & IFX_NEIGHBOUR_CORNER_MASK;
                    cm = nm;
                    cf = nf;
                }
            }
        // Here the kind is the starting corner itself, 0 to 2. Zero moves means that the neighbour
        // is the touched face.
        if (bestCorner != kNoCorner) {
            b.C8(kNeighbourKind, bestCorner);
            b.C32(kNeighbourFace, bestIndex);
            b.C32(kNeighbourMoves, bestMoves);
            continue;
        }
        // The nearest touched face not above f (the list rises strictly).
        const auto above = std::upper_bound(touched.begin(), touched.end(), f);
        // With 4, 9, 12 touched and f = 10 this is place 1, written as kind 7 with a distance of
        // 1. The touched face serves only as a base number; the neighbour's mesh is written as
        // well.
        const std::uint32_t below =
            above == touched.begin() ? kNoCorner : static_cast<std::uint32_t>(above - touched.begin() - 1);
        // The kind is one byte: a touched face past the 250th is named directly.
        if (below == kNoCorner || below > 249) {
            b.C8(kNeighbourKind, 4);
            b.C32(kNeighbourMesh, m);
            // f is below written at this point, so it lies within the range.
            b.Static(written, f);
        } else {
            b.C8(kNeighbourKind, 6 + below);
            b.C32(kNeighbourMesh, m);
            b.C32(kNeighbourBelow, f - touched[below]);
        }
    }
    return b.Result();
}

} // namespace

CIFXModifierEncoder::~CIFXModifierEncoder() {
    if (m_queue)
        m_queue->Clear();
    IFXRelease(m_queue);
    IFXRelease(m_resource);
}

IFXRESULT CIFXModifierEncoder::GetInterface(const IFXGUID& id, void** out) {
    auto* face = static_cast<ModifierEncoderInterface*>(this);
    return IFXAnswerInterface(
        id, out, {{&IID_ModifierEncoderInterface, face}, {&IID_BlockEncoderInterface, face}, {&IID_BaseInterface, face}});
}

// Prepares for a new resource and drops blocks left from the last one. It may be called again; the
// queue is made once and kept, and the next NextBlock encodes anew.
IFXRESULT CIFXModifierEncoder::Initialize(ModifierInterface* resource, const IFXString* name) {
    if (!resource || !name)
        return IFX_E_INVALID_POINTER;
    if (!m_queue) {
        const IFXRESULT r = IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &m_queue);
        if (IFXFAILURE(r))
            return r;
    }
    // The new resource is retained before the old one is released, so passing the same one again
    // cannot destroy it in between.
    resource->Retain();
    IFXRelease(m_resource);
    m_resource = resource;
    m_finished = 0;
    m_encoded = false;
    m_queue->Clear();
    m_name = *name;
    // A name without a buffer is left out of the blocks altogether, not written as an empty one.
    m_hasName = name->HasBuffer();
    return IFX_OK;
}

IFXRESULT CIFXModifierEncoder::SetQuality(std::uint32_t quality) {
    // 1000 is the highest quality that StepsFor knows, so larger values are cut to it.
    m_quality = std::min(quality, 1000u);
    return IFX_OK;
}

IFXRESULT CIFXModifierEncoder::GetEncoderConstant(std::uint32_t* value) {
    if (!value)
        return IFX_E_INVALID_POINTER;
    *value = 0;
    return IFX_OK;
}

IFXRESULT CIFXModifierEncoder::IsFinished(std::uint32_t* finished) {
    if (!finished)
        return IFX_E_INVALID_POINTER;
    *finished = m_finished;
    return IFX_OK;
}

IFXRESULT CIFXModifierEncoder::Encode() {
    if (!m_resource || !m_queue)
        return IFX_E_NOT_INITIALIZED;
    // Set before the work, so that a failed run is not started again by each call of NextBlock.
    m_encoded = true;
    ModifierInterface* element = m_resource;
    // The loop releases each element it leaves, so the first one needs a reference besides the
    // member's.
    element->Retain();
    IFXRESULT result = IFX_OK;
    for (std::int32_t position = 0; element && IFXSUCCESS(result); ++position) {
        // The element's place in the chain is set before it is encoded, and also on elements that
        // are not model resources.
        element->SetChainWord(position);
        ModelResourceInterface* resource = nullptr;
        if (IFXSUCCESS(element->GetInterface(IID_ModelResourceInterface, reinterpret_cast<void**>(&resource)))) {
            result = EncodeResource(resource);
            resource->Release();
            // A resource that cannot be encoded is passed over and the rest of the chain still
            // gets its turn.
            if (result == IFX_E_UNSUPPORTED)
                result = IFX_OK;
        }
        // Fetched before the release, since the element may go with its last reference.
        ModifierInterface* next = element->GetNextModifier();
        element->Release();
        element = next;
    }
    // After a failure the next element has already been fetched, and its reference is given up
    // here.
    IFXRelease(element);
    return result;
}

IFXRESULT CIFXModifierEncoder::EncodeResource(ModelResourceInterface* resource) {
    // Encoding moves the resource through its resolutions, so the present one is kept and set
    // again at the end.
    float resolution = 1.0f;
    resource->GetResolution(&resolution);
    ModelDataInterface* data = resource->GetModelData();
    if (!data)
        return IFX_E_INVALID_POINTER;
    CIFXMeshSet* set = nullptr;
    CIFXCompiledUpdateSet* updates = nullptr;
    data->GetMeshSet(&set);
    data->GetUpdateSet(&updates);
    IFXRESULT r = IFX_OK;
    if (!set || !updates)
        r = IFX_E_INVALID_POINTER;
    else if (set->MeshCount() != updates->MeshCount())
        r = IFX_E_UNDEFINED;
    // The writer uses the meshes without checking them, so a missing one is refused here.
    for (std::uint32_t m = 0; IFXSUCCESS(r) && m < set->MeshCount(); ++m)
        if (!set->Mesh(m))
            r = IFX_E_INVALID_POINTER;
    // Only the presence of the holder matters here; the writer makes one of its own.
    CIFXUpdateSetHolder* holder = nullptr;
    if (IFXSUCCESS(r) && IFXFAILURE(resource->GetUpdateSetHolder(&holder)))
        r = IFX_E_INVALID_POINTER;
    if (IFXFAILURE(r)) {
        data->Release();
        return r;
    }
    std::uint32_t priority = 256;
    SceneElementInterface* element = nullptr;
    if (IFXSUCCESS(resource->GetInterface(IID_SceneElementInterface, reinterpret_cast<void**>(&element)))) {
        priority = element->GetWritePriority();
        element->Release();
    }
    {
        // The inner scope ends the writer, and with it returns the holders to step 0, before the
        // old resolution is set again and the data released.
        ResourceWriter writer(resource, data, set, updates, m_name, m_hasName, m_quality, m_queue);
        r = writer.Declaration();
        if (IFXSUCCESS(r))
            r = writer.StepMap();
        if (IFXSUCCESS(r) && set->NeighbourData())
            r = writer.Neighbours();
        std::uint32_t budget = 255;
        for (std::uint32_t block = 1; IFXSUCCESS(r); ++block) {
            // Priorities rise with the block number, so with the default of 256 the blocks get
            // 256, 512, 768 and so on.
            r = writer.Continuation(budget, priority * block);
            if (r == IFX_W_LAST_BLOCK) {
                r = IFX_OK;
                break;
            }
            // Blocks 1 and 2 take up to 255 steps, then 511, 1023, and 2047 from the fifth on.
            budget = block == 1 ? 255 : std::min<std::uint32_t>(2 * budget + 1, 2047);
        }
    }
    resource->SetResolution(resolution);
    data->Release();
    return r;
}

IFXRESULT CIFXModifierEncoder::NextBlock(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    *block = nullptr;
    if (!m_queue)
        return IFX_E_NOT_INITIALIZED;
    // Encoding waits for the first request, so the quality can still be set after Initialize.
    if (!m_encoded)
        Encode();
    const IFXRESULT r = m_queue->TakeNext(block);
    // An empty queue counts as finished too, so a chain that gave no blocks also comes to an end.
    if (r == IFX_W_LAST_BLOCK || r == IFX_E_QUEUE_EMPTY)
        m_finished = 1;
    return r;
}
