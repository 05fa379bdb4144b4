/*
 * Turns authoring meshes, whose face corners index positions, normals and texture coordinates
 * separately, into render meshes that hold one vertex per needed combination, split by material.
 * CompilePlain does this for the mesh as it stands. CompileSteps hands the mesh and its resolution
 * records to StepCompiler::Run, which walks down from full resolution to find the vertices needed,
 * then back up to number them and write the steps of each compiled mesh. Both walks move the one
 * shared authoring mesh, so counts and corners read from it belong to the last move. The downward
 * walk has to come first, because it sizes what the upward walk fills.
 */
#include "converters/w3d/author/CIFXMeshCompiler.h"

#include "converters/w3d/mesh/CIFXCompiledUpdateSet.h"
#include "converters/w3d/mesh/CIFXMesh.h"
#include "converters/w3d/mesh/CIFXMeshSet.h"
#include "converters/w3d/mesh/CIFXVertexMap.h"
#include "converters/w3d/mesh/IFXMeshFactory.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace {

// Least dot product at which two unit normals count as the same, an angle of about 2.6 degrees.
constexpr double kSameNormal = 0.999;
// Marks both a search that found no node and a node that has no vertex number yet.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Holds a reference to the group's first mesh for the length of a call.
struct FirstMesh {
    AuthorMeshInterface* mesh = nullptr;
    explicit FirstMesh(AuthorMeshGroupInterface* group) : mesh(group ? group->MeshAt(0) : nullptr) {}
    ~FirstMesh() { IFXRelease(mesh); }
    // Copying is ruled out because each copy would release the same reference again.
    FirstMesh(const FirstMesh&) = delete;
    FirstMesh& operator=(const FirstMesh&) = delete;
};

// The indexes one face corner holds at the mesh's current resolution. Normal and texture stay 0
// when the mesh has none, so they compare equal and never split a vertex. The texture index is the
// one of layer 0.
struct Corner {
    std::uint32_t position = 0;
    std::uint32_t normal = 0;
    std::uint32_t texture = 0;
    std::uint32_t material = 0;
};

// A render vertex being formed at one authoring position.
struct VertexNode {
    std::uint32_t material = 0;
    float normal[3] = {0, 0, 0};
    std::uint32_t texture = 0;
    // Stays kNone until the build-up pass first uses the node. A node that is never used gets no
    // place in the compiled mesh.
    std::uint32_t vertex = kNone;
};

// Holds the state of a single Run. Nodes are made in the full-resolution and counting passes and
// only looked up afterwards, because the compiled meshes are allocated from the node counts in
// between.
class StepCompiler {
public:
    StepCompiler(AuthorMeshGroupInterface* group, AuthorMeshInterface* mesh, AuthorUpdateRecordGroupInterface* records,
                 double threshold)
        : m_group(group), m_mesh(mesh), m_records(records), m_threshold(threshold) {}

    IFXRESULT Run(IFXMeshFactory* factory, CIFXMeshSet* set, CIFXCompiledUpdateSet* updates, CIFXVertexMap* map);

private:
    bool Validate();
    Corner CornerAt(std::uint32_t face, std::uint32_t corner);
    // Without normals the result is 1.0, which passes every threshold, so matching then rests on
    // material and texture coordinate alone. The value is a cosine only if the normals have unit
    // length.
    double NormalDot(const VertexNode& node, std::uint32_t normal) {
        if (!m_hasNormals)
            return 1.0;
        const float* n = m_mesh->NormalAt(normal);
        return static_cast<double>(node.normal[0]) * n[0] + static_cast<double>(node.normal[1]) * n[1] +
               static_cast<double>(node.normal[2]) * n[2];
    }
    std::uint32_t NewNode(const Corner& c);
    // The first node of the same material and coordinate whose normal is
    // within 0.999; a new one otherwise.
    std::uint32_t FindAtFull(const Corner& c);
    // The node of the same material and coordinate with the nearest normal;
    // with create, a new one when that is not within the crease.
    std::uint32_t FindBest(const Corner& c, bool create);
    // Changes the authoring mesh itself. A face count or corner read before a move describes the
    // earlier resolution, which is why Run saves some values before it moves.
    void MoveTo(std::uint32_t positions) { m_records->ApplyResolution(m_group, positions); }

    AuthorMeshGroupInterface* m_group;
    AuthorMeshInterface* m_mesh;
    AuthorUpdateRecordGroupInterface* m_records;
    // Cosine of the crease angle; a larger angle gives a smaller value and so fewer new nodes.
    double m_threshold;
    bool m_hasNormals = false;
    bool m_textured = false;
    std::uint32_t m_meshCount = 0;
    std::vector<VertexNode> m_nodes;
    // Per authoring position, its nodes, oldest first (searched newest first).
    std::vector<std::vector<std::uint32_t>> m_atPosition;
    // Nodes made per material. This is an upper bound on the vertices of that compiled mesh and
    // serves as its allocation size.
    std::vector<std::uint32_t> m_vertexCounts;
};

// Checks the records against the mesh before Run indexes anything with them: one record per
// position, running sums that agree with the mesh, and every index in range. Needs m_hasNormals
// and m_textured to be set first. It leaves the mesh at the resolution it found.
bool StepCompiler::Validate() {
    AuthorMeshSizes sizes;
    m_mesh->CopySizes(&sizes);
    const std::uint32_t records = m_records->RecordCount();
    if (sizes.cornersPerFace != 3 || records != sizes.positionCount)
        return false;
    const std::uint32_t texCount = sizes.textureLayerCount ? sizes.texCoordCounts[0] : 0;
    // The counts the records imply at the mesh's present resolution and in full.
    std::uint64_t faces = 0, normals = 0, texCoords = 0;
    const std::uint32_t present = m_mesh->PositionCount();
    if (present > records)
        return false;
    for (std::uint32_t r = 0; r < records; ++r) {
        const ResolutionRecord* record = m_records->RecordAt(r);
        // At this point the sums cover records 0 to r - 1, which is what a mesh showing r
        // positions should contain. With 5 positions present, records 0 to 4 have to add up to its
        // current counts. A mesh already in full is tested after the loop, since r never reaches
        // that value.
        if (r == present && (faces != m_mesh->FaceCount() || (m_hasNormals && normals != m_mesh->NormalCount()) ||
                             (m_textured && texCoords != m_mesh->TexCoordCount(0))))
            return false;
        faces += record->facesAdded;
        normals += record->normalsAdded;
        texCoords += record->texCoordsAdded;
        if (record->faceUpdateCount && !record->faceUpdates)
            return false;
        for (std::uint32_t i = 0; i < record->faceUpdateCount; ++i) {
            const FaceUpdate& u = record->faceUpdates[i];
            // Corners are used directly as offsets into three-entry faces, so 2 is the largest
            // allowed.
            if (u.corner > 2)
                return false;
            std::uint64_t limit = 0;
            if (u.kind == IFX_UPDATE_POSITION)
                limit = sizes.positionCount;
            else if (u.kind == IFX_UPDATE_NORMAL)
                limit = sizes.normalCount;
            else if (u.kind == IFX_UPDATE_TEXCOORD)
                limit = u.layer < sizes.textureLayerCount ? sizes.texCoordCounts[u.layer] : 0;
            else
                continue;
            // Both values are tested because the passes go through the records in both directions,
            // so each of the two can end up in a corner.
            if (u.lowValue < 0 || u.highValue < 0 || static_cast<std::uint64_t>(u.lowValue) >= limit ||
                static_cast<std::uint64_t>(u.highValue) >= limit)
                return false;
        }
    }
    if (present == records && (faces != m_mesh->FaceCount() || (m_hasNormals && normals != m_mesh->NormalCount()) ||
                               (m_textured && texCoords != m_mesh->TexCoordCount(0))))
        return false;
    // Faces have to add up exactly, since face numbers follow from these sums. Normals and texture
    // coordinates may fall short of the full size but not exceed it.
    if (faces != sizes.faceCount || (m_hasNormals && normals > sizes.normalCount) ||
        (m_textured && texCoords > texCount))
        return false;
    // Every corner of every face, as it stands in full.
    const std::uint32_t saved = m_mesh->FaceCount();
    // The face count is raised for the check so that FaceAt reaches faces above the present
    // resolution. The loops end through ok and not by returning, so the saved count is put back on
    // failure too.
    m_mesh->SetFaceCount(sizes.faceCount);
    bool ok = true;
    for (std::uint32_t f = 0; f < sizes.faceCount && ok; ++f) {
        FaceRef ref;
        if (IFXFAILURE(m_mesh->FaceAt(f, &ref)))
            ok = false;
        for (int c = 0; ok && c < 3; ++c) {
            ok = ref.Positions()[c] < sizes.positionCount && (!m_hasNormals || ref.Normals()[c] < sizes.normalCount) &&
                 (!m_textured || ref.TexCoords(0)[c] < texCount);
        }
    }
    m_mesh->SetFaceCount(saved);
    return ok;
}

// Reads the corner as the last move left it, so the same face and corner can give another position
// or normal after the next one. Index ranges are not tested here, because Validate has done that.
Corner StepCompiler::CornerAt(std::uint32_t face, std::uint32_t corner) {
    FaceRef ref;
    m_mesh->FaceAt(face, &ref);
    Corner c;
    c.position = ref.Positions()[corner];
    c.normal = m_hasNormals ? ref.Normals()[corner] : 0;
    c.texture = m_textured ? ref.TexCoords(0)[corner] : 0;
    c.material = ref.Material();
    return c;
}

// The node keeps a copy of the normal of the corner that made it. Later corners that join the node
// are compared with that normal and do not change it, so the first corner decides how the vertex
// is shaded.
std::uint32_t StepCompiler::NewNode(const Corner& c) {
    VertexNode node;
    node.material = c.material;
    node.texture = c.texture;
    if (m_hasNormals)
        std::memcpy(node.normal, m_mesh->NormalAt(c.normal), sizeof node.normal);
    m_nodes.push_back(node);
    const auto id = static_cast<std::uint32_t>(m_nodes.size() - 1);
    m_atPosition[c.position].push_back(id);
    ++m_vertexCounts[c.material];
    return id;
}

// Used at full resolution, where the crease angle plays no part: corners share a node only if
// their normals practically agree. Hard edges of the full mesh are therefore kept whatever angle
// the caller gives.
std::uint32_t StepCompiler::FindAtFull(const Corner& c) {
    const std::vector<std::uint32_t>& list = m_atPosition[c.position];
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const VertexNode& node = m_nodes[*it];
        if (node.material == c.material && node.texture == c.texture && NormalDot(node, c.normal) >= kSameNormal)
            return *it;
    }
    return NewNode(c);
}

std::uint32_t StepCompiler::FindBest(const Corner& c, bool create) {
    const std::vector<std::uint32_t>& list = m_atPosition[c.position];
    std::uint32_t best = kNone;
    // Lies below any dot product of two unit normals, so the first node with the right material
    // and coordinate is taken even if its normal points the opposite way.
    double bestDot = -2.0;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const VertexNode& node = m_nodes[*it];
        if (node.material != c.material || node.texture != c.texture)
            continue;
        const double d = NormalDot(node, c.normal);
        if (d > bestDot) {
            bestDot = d;
            best = *it;
        }
        // A practically equal normal ends the search. As the list is walked from its end, the
        // newest such node wins over older ones.
        if (d >= kSameNormal)
            break;
    }
    // With a crease angle of 60 degrees the threshold is 0.5: a best match of 0.7 is reused, while
    // one of 0.3 leads to a new node. At 180 degrees the threshold is -1, so unit normals lead to
    // a new node only where none has the material and coordinate.
    if (create && (best == kNone || bestDot < m_threshold))
        return NewNode(c);
    return best;
}

// Compiles in this order: validate, form nodes at full resolution, walk down to add the nodes
// lower resolutions need, allocate, walk up to number and record, then copy the vertex data. Each
// stage relies on the resolution the one before left the mesh at.
IFXRESULT StepCompiler::Run(IFXMeshFactory* factory, CIFXMeshSet* set, CIFXCompiledUpdateSet* updates,
                            CIFXVertexMap* map) {
    AuthorMeshSizes sizes;
    m_mesh->CopySizes(&sizes);
    // Set ahead of Validate, which uses both flags to decide which indexes it has to check.
    m_hasNormals = sizes.normalCount > 0;
    m_textured = sizes.textureLayerCount > 0 && sizes.texCoordCounts[0] > 0;
    if (sizes.faceCount == 0)
        return IFX_E_UNDEFINED;
    if (!Validate())
        return IFX_E_UNDEFINED;
    const std::uint32_t positions = sizes.positionCount;
    const std::uint32_t faceTotal = sizes.faceCount;

    // One compiled mesh per material id up to the largest, as for one
    // resolution: a material whose faces all went gets an empty mesh.
    MoveTo(positions);
    std::uint32_t largest = 0;
    for (std::uint32_t f = 0; f < faceTotal; ++f)
        largest = std::max(largest, CornerAt(f, 0).material);
    // Ids far past the face count would only make empty meshes by the million.
    if (static_cast<std::uint64_t>(largest) >= std::uint64_t{faceTotal} + 1024)
        return IFX_E_UNDEFINED;
    // Ids run from 0, so a mesh whose only material id is 3 still gets four compiled meshes, the
    // first three of them empty.
    m_meshCount = largest + 1;
    if (IFXFAILURE(set->Allocate(m_meshCount)) || IFXFAILURE(updates->Allocate(m_meshCount)))
        return IFX_E_OUT_OF_MEMORY;
    for (std::uint32_t m = 0; m < m_meshCount; ++m) {
        CIFXMesh* mesh = factory->CreateMesh();
        if (!mesh)
            return IFX_E_OUT_OF_MEMORY;
        set->SetMesh(m, mesh);
        set->SetMaterialId(m, m);
    }
    updates->SetAuthorStepCount(positions);
    m_atPosition.assign(positions, {});
    m_vertexCounts.assign(m_meshCount, 0);
    std::vector<std::uint32_t> faceCounts(m_meshCount, 0);
    // Number of each authoring face within its material's compiled mesh. Counting in ascending
    // face order gives the same numbers the build-up pass hands out, because faces are added there
    // in that order too.
    std::vector<std::uint32_t> compiledFace(faceTotal);
    // Node of each face corner, three entries per face, so corner 2 of face 4 is entry 14. It
    // starts with the full-resolution nodes. The counting pass overwrites corners that change, so
    // what remains is the node from the lowest step that touched the corner.
    std::vector<std::uint32_t> remembered(std::size_t{faceTotal} * 3);

    // Full resolution.
    for (std::uint32_t f = 0; f < faceTotal; ++f) {
        for (std::uint32_t c = 0; c < 3; ++c)
            remembered[3 * std::size_t{f} + c] = FindAtFull(CornerAt(f, c));
        const std::uint32_t material = CornerAt(f, 0).material;
        compiledFace[f] = faceCounts[material]++;
    }

    // Counting pass, from the top down: the vertices the lower resolutions
    // need, and how many steps and updates each mesh gets.
    std::vector<std::uint32_t> stepCounts(m_meshCount, 0), updateCounts(m_meshCount, 0);
    // Per step only the meshes it touches are visited, listed in touchedList.
    std::vector<char> touched(m_meshCount);
    std::vector<std::uint32_t> touchedList;
    const auto touch = [&](std::uint32_t material) {
        if (!touched[material]) {
            touched[material] = 1;
            touchedList.push_back(material);
        }
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> corners;
    // The test lowers u before the body runs, so 3 positions give u = 2, 1, 0. Each turn starts
    // with u + 1 positions and undoes record u, and the last one leaves the mesh at resolution 0,
    // where the build-up pass begins.
    for (std::uint32_t u = positions; u-- > 0;) {
        const ResolutionRecord* record = m_records->RecordAt(u);
        // Taken before the move, because the updates and added faces of this record refer to the
        // higher resolution.
        const std::uint32_t facesAbove = m_mesh->FaceCount();
        corners.clear();
        for (std::uint32_t i = 0; i < record->faceUpdateCount; ++i) {
            const FaceUpdate& up = record->faceUpdates[i];
            if (up.face < 0 || static_cast<std::uint32_t>(up.face) >= facesAbove)
                continue;
            const auto face = static_cast<std::uint32_t>(up.face);
            // The material is read now, while the face is still within the face count.
            const std::uint32_t material = CornerAt(face, 0).material;
            touch(material);
            ++updateCounts[material];
            corners.push_back({face, up.corner});
        }
        // The faces this record adds are the last ones in the list. With 10 faces and 2 added,
        // these are faces 8 and 9. Validate has checked the sums, which keeps the subtraction from
        // going below zero.
        for (std::uint32_t f = facesAbove - record->facesAdded; f < facesAbove; ++f)
            touch(CornerAt(f, 0).material);
        MoveTo(u);
        for (const auto& fc : corners)
            remembered[3 * std::size_t{fc.first} + fc.second] = FindBest(CornerAt(fc.first, fc.second), true);
        // A mesh gets one step here however many faces or updates of the record touched it.
        // Clearing only the listed flags keeps the cost of a step independent of the number of
        // materials.
        for (const std::uint32_t m : touchedList) {
            ++stepCounts[m];
            touched[m] = 0;
        }
        touchedList.clear();
    }

    for (std::uint32_t m = 0; m < m_meshCount; ++m) {
        std::uint32_t attributes = IFX_MESH_POSITIONS | (m_hasNormals ? IFX_MESH_NORMALS : 0u);
        // The number of texture layers goes into bits 4 to 7 of the attributes, so 2 layers add
        // 0x20.
        attributes |= static_cast<std::uint32_t>(sizes.textureLayerCount & 0xF) << 4;
        CIFXMesh* mesh = set->Mesh(m);
        if (IFXFAILURE(mesh->AllocateMesh(attributes, m_vertexCounts[m], faceCounts[m])))
            return IFX_E_OUT_OF_MEMORY;
        // The arrays have their full size from here on, but the counts start at zero. The real
        // ones are set after the build-up pass, when it is known how many nodes were used.
        mesh->SetVertexCount(0);
        mesh->SetFaceCount(0);
        MeshSteps* steps = updates->Steps(m);
        try {
            steps->steps.reserve(stepCounts[m]);
            steps->faceUpdates.reserve(updateCounts[m]);
            updates->StepMap(m)->reserve(stepCounts[m]);
        } catch (const std::bad_alloc&) {
            return IFX_E_OUT_OF_MEMORY;
        }
    }

    // Build-up pass: vertices and faces numbered in the order the steps add them.
    std::vector<std::uint32_t> nextVertex(m_meshCount, 0), nextFace(m_meshCount, 0);
    std::vector<MeshStep> current(m_meshCount);
    // Gives a node its vertex number at first use and charges it to the current step. Each step
    // therefore adds a run directly after the vertices of earlier steps, and a lower resolution
    // needs only the front part of the vertex array.
    const auto vertexOf = [&](std::uint32_t node, std::uint32_t material, MeshStep& step) {
        VertexNode& n = m_nodes[node];
        if (n.vertex == kNone) {
            n.vertex = nextVertex[material]++;
            ++step.newVertexCount;
        }
        return n.vertex;
    };
    // Goes from resolution w to w + 1 by applying record w. The corners are read after the move,
    // so they show the higher state.
    for (std::uint32_t w = 0; w < positions; ++w) {
        const std::uint32_t facesBelow = m_mesh->FaceCount();
        MoveTo(w + 1);
        for (std::uint32_t f = facesBelow; f < m_mesh->FaceCount(); ++f) {
            const std::uint32_t material = CornerAt(f, 0).material;
            touch(material);
            MeshStep& step = current[material];
            // Equals compiledFace[f], which is what lets the updates below find the face again.
            const std::uint32_t cf = nextFace[material]++;
            ++step.newFaceCount;
            for (std::uint32_t c = 0; c < 3; ++c)
                set->Mesh(material)->Faces()[3 * std::size_t{cf} + c] =
                    vertexOf(remembered[3 * std::size_t{f} + c], material, step);
        }
        // Updates come after the new faces, so an update that names a face added by this same
        // record finds its three corners already written.
        const ResolutionRecord* record = m_records->RecordAt(w);
        for (std::uint32_t i = 0; i < record->faceUpdateCount; ++i) {
            const FaceUpdate& up = record->faceUpdates[i];
            if (up.face < 0 || static_cast<std::uint32_t>(up.face) >= m_mesh->FaceCount())
                continue;
            const auto face = static_cast<std::uint32_t>(up.face);
            const Corner corner = CornerAt(face, up.corner);
            const std::uint32_t material = corner.material;
            touch(material);
            // Points at the vertex the corner holds now. Taking oldVertex from here makes the
            // updates of a corner form a chain, in which each starts from the vertex the last one
            // left, so they can be replayed in either direction.
            std::uint32_t* slot = &set->Mesh(material)->Faces()[3 * std::size_t{compiledFace[face]} + up.corner];
            CompiledFaceUpdate out;
            out.face = compiledFace[face];
            out.corner = up.corner;
            out.oldVertex = *slot;
            // No node may be made any more, because the vertex arrays are already allocated to the
            // node counts.
            const std::uint32_t node = FindBest(corner, false);
            if (node == kNone)
                continue;
            out.newVertex = vertexOf(node, material, current[material]);
            // A record can change position, normal and texture coordinate of one corner in
            // separate updates. The mesh already shows all of them, so the first one writes the
            // final vertex and the others end here as no change.
            if (out.newVertex == out.oldVertex)
                continue;
            *slot = out.newVertex;
            updates->Steps(material)->faceUpdates.push_back(out);
            ++current[material].faceUpdateCount;
        }
        // Only touched meshes get a step, and the step map ties it to the authoring step. A mesh
        // touched at authoring steps 4 and 9 has steps 0 and 1 and the map 4, 9.
        for (const std::uint32_t m : touchedList) {
            updates->Steps(m)->steps.push_back(current[m]);
            updates->StepMap(m)->push_back(static_cast<std::int32_t>(w));
            current[m] = MeshStep{};
            touched[m] = 0;
        }
        touchedList.clear();
    }

    for (std::uint32_t m = 0; m < m_meshCount; ++m) {
        MeshSteps* steps = updates->Steps(m);
        steps->stepCount = static_cast<std::uint32_t>(steps->steps.size());
        steps->faceUpdateCount = static_cast<std::uint32_t>(steps->faceUpdates.size());
        // Counts only the vertices handed out, which can be fewer than were allocated.
        set->Mesh(m)->SetVertexCount(nextVertex[m]);
        set->Mesh(m)->SetFaceCount(nextFace[m]);
    }

    // Vertex contents.
    for (std::uint32_t p = 0; p < positions; ++p)
        for (std::uint32_t id : m_atPosition[p]) {
            // The last move brought the mesh back to full resolution, so every position can be
            // read here. Nodes without a vertex number were formed but not used by any face or
            // update, and are passed over.
            const VertexNode& node = m_nodes[id];
            if (node.vertex == kNone)
                continue;
            CIFXMesh* mesh = set->Mesh(node.material);
            IFXIterator it;
            mesh->GetPositions(&it);
            std::memcpy(it.pointer + std::size_t{node.vertex} * it.stride, m_mesh->PositionAt(p), 12);
            if (m_hasNormals && IFXSUCCESS(mesh->GetNormals(&it)))
                std::memcpy(it.pointer + std::size_t{node.vertex} * it.stride, node.normal, 12);
            for (std::uint32_t layer = 0; layer < sizes.textureLayerCount && m_textured; ++layer)
                if (IFXSUCCESS(mesh->GetTexCoords(&it, layer)) && node.texture < m_mesh->TexCoordCount(layer))
                    std::memcpy(it.pointer + std::size_t{node.vertex} * it.stride, m_mesh->TexCoordAt(node.texture, layer),
                                8);
        }

    // The map is optional. Each row is counted before it is allocated and then filled newest node
    // first, the same order in which the searches go through the nodes.
    if (map) {
        if (IFXFAILURE(map->AddGroup(positions)))
            return IFX_E_OUT_OF_MEMORY;
        const std::uint32_t group = map->GroupCount() - 1;
        for (std::uint32_t p = 0; p < positions; ++p) {
            std::uint32_t count = 0;
            for (std::uint32_t id : m_atPosition[p])
                count += m_nodes[id].vertex != kNone ? 1 : 0;
            if (IFXFAILURE(map->AllocateRow(group, p, count)))
                return IFX_E_OUT_OF_MEMORY;
            for (auto it = m_atPosition[p].rbegin(); it != m_atPosition[p].rend(); ++it)
                if (m_nodes[*it].vertex != kNone)
                    map->AppendPair(group, p, m_nodes[*it].material, m_nodes[*it].vertex);
        }
    }
    return IFX_OK;
}

} // namespace

IFXRESULT CIFXMeshCompiler::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_MeshCompilerInterface, static_cast<MeshCompilerInterface*>(this)},
                               {&IID_BaseInterface, static_cast<MeshCompilerInterface*>(this)}});
}

// Checks the arguments and turns the crease angle into a cosine for StepCompiler. The first mesh
// of the group is the one compiled, and its reference is held until the run is over. Running out
// of memory inside the run comes back as a result code and not as an exception.
IFXRESULT CIFXMeshCompiler::CompileSteps(float creaseAngle, std::uint32_t, AuthorMeshGroupInterface* group,
                                         AuthorUpdateRecordGroupInterface* records, IFXMeshFactory* factory,
                                         CIFXMeshSet* meshSet, CIFXCompiledUpdateSet* updateSet, CIFXVertexMap* map) {
    if (!group || !records || !factory || !meshSet || !updateSet)
        return IFX_E_INVALID_POINTER;
    FirstMesh first(group);
    if (!first.mesh)
        return IFX_E_UNDEFINED;
    // Written as a negated range test so that a NaN fails it as well and becomes 180 degrees.
    if (!(creaseAngle >= 0.0f && creaseAngle <= 180.0f))
        creaseAngle = 180.0f;
    // The factor converts degrees to radians, so 60 degrees gives 0.5 and 180 degrees gives -1.
    const double threshold = std::cos(static_cast<double>(creaseAngle) * 0.017453292519444445);
    try {
        StepCompiler compiler(group, first.mesh, records, threshold);
        return compiler.Run(factory, meshSet, updateSet, map);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
}

// Compiles the mesh at its present resolution, without steps. Corners share a vertex only if
// material, position and all their indexes are equal; the normals themselves are not compared. The
// material count passed in is a minimum and grows to cover the largest id in use.
IFXRESULT CIFXMeshCompiler::CompilePlain(AuthorMeshGroupInterface* group, IFXMeshFactory* factory,
                                         CIFXMeshSet* meshSet, std::uint32_t materialCount,
                                         const MeshAttributeOverride* override_, CIFXVertexMap* map) {
    if (!group || !factory || !meshSet)
        return IFX_E_INVALID_POINTER;
    if (materialCount == 0)
        return IFX_E_UNDEFINED;
    FirstMesh first(group);
    AuthorMeshInterface* mesh = first.mesh;
    if (!mesh)
        return IFX_E_UNDEFINED;
    AuthorMeshSizes sizes;
    mesh->CopySizes(&sizes);
    const std::uint32_t faces = mesh->FaceCount();
    const std::uint32_t positions = mesh->PositionCount();
    const bool hasNormals = mesh->NormalCount() > 0;
    const bool hasColours = sizes.colourLayerCount > 0 && mesh->ColourCount(0) > 0;
    const std::uint32_t layers = sizes.textureLayerCount;
    try {
        // Keys of one corner: normal, colour and every layer's texture index.
        using Key = std::vector<std::int64_t>;
        std::uint32_t largest = 0;
        for (std::uint32_t f = 0; f < faces; ++f) {
            FaceRef ref;
            if (IFXFAILURE(mesh->FaceAt(f, &ref)))
                return IFX_E_UNDEFINED;
            largest = std::max(largest, ref.Material());
            // Positions and normals are checked up front because they are used later without a
            // test. Texture and colour indexes are checked where their data is copied.
            for (int c = 0; c < 3; ++c)
                if (ref.Positions()[c] >= positions || (hasNormals && ref.Normals()[c] >= mesh->NormalCount()))
                    return IFX_E_UNDEFINED;
        }
        if (static_cast<std::uint64_t>(largest) >= std::uint64_t{faces} + 1024)
            return IFX_E_UNDEFINED;
        materialCount = std::max(materialCount, largest + 1);
        // Per (material, position) its variants, newest first.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<Key>> variants;
        // The layout is fixed, because the copy loop reads entries by place: 0 is the normal, 1
        // the colour and 2 + l texture layer l. An entry of -1 means the mesh has no such data.
        const auto keyOf = [&](const FaceRef& ref, int c) {
            Key key;
            key.push_back(hasNormals ? ref.Normals()[c] : -1);
            key.push_back(hasColours ? ref.At(ref.layout->colourIndices[0])[c] : -1);
            for (std::uint32_t l = 0; l < layers; ++l)
                key.push_back(sizes.texCoordCounts[l] ? ref.TexCoords(l)[c] : -1);
            return key;
        };
        for (std::uint32_t f = 0; f < faces; ++f) {
            FaceRef ref;
            mesh->FaceAt(f, &ref);
            for (int c = 0; c < 3; ++c) {
                std::vector<Key>& list = variants[{ref.Material(), ref.Positions()[c]}];
                const Key key = keyOf(ref, c);
                // New keys go in front, which shifts the variants already listed. Variant numbers
                // are therefore final only after all faces have been seen, and the faces are
                // written in a later loop.
                if (std::find(list.begin(), list.end(), key) == list.end())
                    list.insert(list.begin(), key);
            }
        }
        // Vertex numbers per material: positions in order, variants in list order.
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> firstVertex;
        std::vector<std::uint32_t> vertexCounts(materialCount, 0), faceCounts(materialCount, 0);
        // The map is ordered by material and then position, so the running count is the first free
        // vertex of that material. If position 0 has two variants, they become vertices 0 and 1
        // and position 1 starts at 2.
        for (const auto& entry : variants) {
            firstVertex[entry.first] = vertexCounts[entry.first.first];
            vertexCounts[entry.first.first] += static_cast<std::uint32_t>(entry.second.size());
        }
        for (std::uint32_t f = 0; f < faces; ++f) {
            FaceRef ref;
            mesh->FaceAt(f, &ref);
            ++faceCounts[ref.Material()];
        }
        if (IFXFAILURE(meshSet->Allocate(materialCount)))
            return IFX_E_OUT_OF_MEMORY;
        std::uint32_t attributes = IFX_MESH_POSITIONS | IFX_MESH_NORMALS;
        std::uint32_t layerCount = layers;
        if (override_) {
            // Of the override's attributes only the two colour bits are taken over. Its layer
            // count can raise the number of texture layers but not lower it.
            attributes |= override_->attributes & (IFX_MESH_DIFFUSE | IFX_MESH_SPECULAR);
            layerCount = std::max(layerCount, override_->textureLayers);
        }
        // The field has four bits, so the count is capped at 15 to keep it from wrapping to a
        // smaller number.
        attributes |= (std::min(layerCount, 15u) & 0xF) << 4;
        for (std::uint32_t m = 0; m < materialCount; ++m) {
            CIFXMesh* compiled = factory->CreateMesh();
            if (!compiled)
                return IFX_E_OUT_OF_MEMORY;
            meshSet->SetMesh(m, compiled);
            meshSet->SetMaterialId(m, m);
            if (IFXFAILURE(compiled->AllocateMesh(attributes, vertexCounts[m], faceCounts[m])))
                return IFX_E_OUT_OF_MEMORY;
        }
        // Faces written so far per material, which packs each material's faces together in
        // authoring order.
        std::vector<std::uint32_t> written(materialCount, 0);
        for (std::uint32_t f = 0; f < faces; ++f) {
            FaceRef ref;
            mesh->FaceAt(f, &ref);
            const std::uint32_t m = ref.Material();
            for (int c = 0; c < 3; ++c) {
                const auto at = std::make_pair(m, ref.Positions()[c]);
                const std::vector<Key>& list = variants[at];
                // The key is sure to be found, since the first loop stored one for every corner.
                // Its place in the list is its offset from the first vertex of this material and
                // position.
                const auto k = static_cast<std::uint32_t>(std::find(list.begin(), list.end(), keyOf(ref, c)) -
                                                          list.begin());
                meshSet->Mesh(m)->Faces()[3 * std::size_t{written[m]} + static_cast<std::size_t>(c)] =
                    firstVertex[at] + k;
            }
            ++written[m];
        }
        IFXRESULT result = IFX_OK;
        if (map && IFXFAILURE(map->AddGroup(positions)))
            return IFX_E_OUT_OF_MEMORY;
        const std::uint32_t group = map ? map->GroupCount() - 1 : 0;
        std::vector<std::uint32_t> rowSizes(positions, 0);
        // Adds up over materials, because a row of the map covers one position in all compiled
        // meshes.
        for (const auto& entry : variants)
            rowSizes[entry.first.second] += static_cast<std::uint32_t>(entry.second.size());
        if (map)
            for (std::uint32_t p = 0; p < positions; ++p)
                map->AllocateRow(group, p, rowSizes[p]);
        for (const auto& entry : variants) {
            const std::uint32_t m = entry.first.first, p = entry.first.second;
            CIFXMesh* compiled = meshSet->Mesh(m);
            std::uint32_t v = firstVertex[entry.first];
            // Goes through the variants in list order, so v matches the numbers written into the
            // faces.
            for (const Key& key : entry.second) {
                IFXIterator it;
                compiled->GetPositions(&it);
                std::memcpy(it.pointer + std::size_t{v} * it.stride, mesh->PositionAt(p), 12);
                if (key[0] >= 0 && IFXSUCCESS(compiled->GetNormals(&it)))
                    std::memcpy(it.pointer + std::size_t{v} * it.stride,
                                mesh->NormalAt(static_cast<std::uint32_t>(key[0])), 12);
                for (std::uint32_t l = 0; l < layerCount; ++l) {
                    if (IFXFAILURE(compiled->GetTexCoords(&it, l)))
                        continue;
                    // Layers that exist only through the override have no entry in the key and
                    // count as missing.
                    const std::int64_t t = l < layers ? key[2 + l] : -1;
                    if (t < 0 || static_cast<std::uint64_t>(t) >= mesh->TexCoordCount(l)) {
                        // A missing coordinate does not stop the work. It is written as zero, and
                        // the caller gets this code together with a mesh set that is otherwise
                        // complete.
                        result = IFX_E_MISSING_TEXCOORD;
                        std::memset(it.pointer + std::size_t{v} * it.stride, 0, 8);
                        continue;
                    }
                    std::memcpy(it.pointer + std::size_t{v} * it.stride,
                                mesh->TexCoordAt(static_cast<std::uint32_t>(t), l), 8);
                }
                if (key[1] >= 0 && static_cast<std::uint64_t>(key[1]) < mesh->ColourCount(0) &&
                    IFXSUCCESS(compiled->GetDiffuse(&it))) {
                    const float* colour = mesh->ColourAt(static_cast<std::uint32_t>(key[1]), 0);
                    std::uint32_t packed = 0;
                    for (int k = 0; k < 4; ++k) {
                        // Scaled values are cut off and not rounded, and channel k goes into byte
                        // k. The colour 1, 0.5, 0, 1 gives the bytes 255, 127, 0, 255, packed as
                        // 0xFF007FFF.
                        const float value = std::clamp(colour[k], 0.0f, 1.0f) * 255.0f;
                        packed |= static_cast<std::uint32_t>(value) << (8 * k);
                    }
                    std::memcpy(it.pointer + std::size_t{v} * it.stride, &packed, 4);
                }
                if (map)
                    map->AppendPair(group, p, m, v);
                ++v;
            }
        }
        return result;
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
}
