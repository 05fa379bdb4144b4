// A reader of model resource blocks (declaration, step map, neighbour
// changes and continuation blocks) written from the format's reading rules,
// for the tests. It rebuilds every compiled mesh step by step and keeps a
// snapshot of each at every resolution.
#pragma once

#include "converters/w3d/tests/W3dTestDecoder.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace w3dtest {

// One mesh as rebuilt so far. Each new vertex adds one entry to positions, normals and texCoords,
// even for attributes the mesh lacks, so a single vertex index serves all three. In the same way
// faces and neighbours grow together, one entry per new face.
struct DecodedMesh {
    // In attributes, bit 0 says positions are coded, bit 1 says normals are, and bits 4 to 7 hold
    // the number of texture layers: 0x13 means both and one layer.
    std::uint32_t vertexCapacity = 0, faceCapacity = 0, updateCount = 0, stepCount = 0, attributes = 0;
    float volume = 0;
    std::vector<std::int32_t> stepMap;
    std::vector<std::array<float, 3>> positions, normals;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<std::array<std::uint32_t, 3>> faces;
    // Per face: face flags, corner flags and the (mesh, face) across each corner.
    struct Neighbours {
        std::uint32_t faceFlags = 0;
        std::array<std::uint32_t, 3> cornerFlags{}, mesh{}, face{};
    };
    std::vector<Neighbours> neighbours;
    // Index into stepMap of the next step to take, and so also the number of steps this mesh has
    // taken.
    std::uint32_t nextStep = 0;
};

// Full copies, not references: a later step redirects corners of old faces in place, and that must
// not change an earlier snapshot.
struct Snapshot {
    std::vector<std::vector<std::array<std::uint32_t, 3>>> faces;  // per mesh
    std::vector<std::uint32_t> vertexCounts;
};

struct DecodedModel {
    std::string name;
    std::uint32_t flags = 0;
    std::vector<DecodedMesh> meshes;
    std::vector<std::string> styleNames;
    std::vector<std::vector<std::string>> shaderNames;
    float sphere[4] = {};
    float bias = 0;
    // Sizes of one coded unit: with a positionStep of 0.25, a code of 3 moves a coordinate by
    // 0.75.
    float positionStep = 0, texStep = 0, normalStep = 0, angleStep = 0, weightStep = 0;
    std::uint32_t authorSteps = 0;
    std::vector<std::vector<std::array<std::uint32_t, 6>>> changes;  // per authoring step
    // Authoring steps replayed so far. It carries over from one continuation block to the next.
    std::uint32_t reached = 0;
    std::vector<Snapshot> snapshots;  // at every resolution, 0 first
    std::string error;

    void Snap() {
        Snapshot s;
        for (const DecodedMesh& m : meshes) {
            s.faces.push_back(m.faces);
            s.vertexCounts.push_back(static_cast<std::uint32_t>(m.positions.size()));
        }
        snapshots.push_back(std::move(s));
    }
};

// Resolves a neighbour coded by a walk: from (mesh, face, corner), the given
// number of moves across the rings as they stand at authoring step w.
using NeighbourWalk = std::function<std::array<std::uint32_t, 2>(std::uint32_t mesh, std::uint32_t face,
                                                                 std::uint32_t corner, std::uint32_t moves,
                                                                 std::uint32_t w)>;

// Each public method reads one block into model. Declaration comes first because it sizes the mesh
// list, then StepMap, since Continuation looks up each mesh's next step there. Continuation blocks
// must follow in stream order, as each builds on the faces and vertices left by the one before.
// After a false return, model keeps whatever was read up to that point.
class MeshDecoder {
public:
    explicit MeshDecoder(NeighbourWalk walk) : m_walk(std::move(walk)) {}

    bool Declaration(const std::vector<std::uint8_t>& data, bool named) {
        BitReader in(data);
        DecodedModel& d = model;
        if (named)
            d.name = in.String();
        d.flags = in.U32();
        d.meshes.resize(in.U32());
        for (DecodedMesh& m : d.meshes) {
            m.vertexCapacity = in.U32();
            m.faceCapacity = in.U32();
            m.updateCount = in.U32();
            m.stepCount = in.U32();
            m.volume = F32(in);
            m.attributes = in.U32();
        }
        const std::uint32_t styles = in.U32();
        for (std::uint32_t s = 0; s < styles; ++s) {
            d.styleNames.push_back(in.String());
            d.shaderNames.emplace_back();
            for (std::size_t m = 0; m < d.meshes.size(); ++m)
                d.shaderNames.back().push_back(in.String());
        }
        for (float& v : d.sphere)
            v = F32(in);
        d.bias = F32(in);
        d.positionStep = F32(in);
        d.texStep = F32(in);
        d.normalStep = F32(in);
        d.angleStep = F32(in);
        d.weightStep = F32(in);
        d.authorSteps = in.U32();
        // The meshes are still empty here, so this is resolution 0, and snapshots[r] is the model
        // after r authoring steps.
        d.Snap();
        return Fits(in, data);
    }

    bool StepMap(const std::vector<std::uint8_t>& data, bool named) {
        BitReader in(data);
        if (named)
            in.String();
        for (DecodedMesh& m : model.meshes) {
            // The map is stored as differences, restarting from 0 for each mesh: codes 2, 1, 3
            // give authoring steps 2, 3, 6.
            std::int32_t previous = 0;
            for (std::uint32_t k = 0; k < m.stepCount; ++k) {
                previous += static_cast<std::int32_t>(in.Compressed(1, 4));
                m.stepMap.push_back(previous);
            }
        }
        // A closing word other than 0 fails the block before Fits runs, so model.error stays empty
        // in that case.
        return in.U32() == 0 && Fits(in, data);
    }

    bool NeighbourChanges(const std::vector<std::uint8_t>& data, bool named) {
        BitReader in(data);
        if (named)
            in.String();
        const std::uint32_t steps = in.U32();
        // The changes are only stored, by authoring step. Continuation does not apply them to the
        // neighbours it decodes.
        model.changes.assign(steps, {});
        for (std::uint32_t w = 0; w < steps; ++w) {
            const std::uint32_t n = in.Compressed(1, 4);
            for (std::uint32_t i = 0; i < n; ++i) {
                std::array<std::uint32_t, 6> c;
                c[0] = in.Compressed(2, 4);
                c[1] = in.U32();
                c[2] = in.Compressed(3, 4);
                c[3] = in.Compressed(4, 4);
                c[4] = in.U32();
                c[5] = in.Compressed(5, 4);
                model.changes[w].push_back(c);
            }
        }
        return in.U32() == 0 && Fits(in, data);
    }

    bool Continuation(const std::vector<std::uint8_t>& data, bool named) {
        BitReader in(data);
        if (named)
            in.String();
        const std::uint32_t n = in.U32();
        for (std::uint32_t i = 0; i < n; ++i) {
            // An authoring step is shared by the whole model. A mesh takes part only if its own
            // next step maps to w, so with maps {0, 2} and {1} the first mesh moves at steps 0 and
            // 2 and the second at 1. The snapshot is taken either way.
            const std::uint32_t w = model.reached++;
            for (std::uint32_t m = 0; m < model.meshes.size(); ++m) {
                DecodedMesh& mesh = model.meshes[m];
                if (mesh.nextStep < mesh.stepCount && mesh.stepMap[mesh.nextStep] == static_cast<std::int32_t>(w))
                    if (!Step(in, m, w))
                        return false;
            }
            model.Snap();
        }
        return in.U32() == 0 && Fits(in, data);
    }

    DecodedModel model;

private:
    static float F32(BitReader& in) {
        const std::uint32_t v = in.U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // The fields fill the block up to the nibble alignment.
    // Coded fields leave the reader a little behind the writer's last bit.
    bool Fits(const BitReader& in, const std::vector<std::uint8_t>& data) {
        // Up to 63 bits may be left over. For 100 bytes, or 800 bits, an end position from 737 to
        // 800 passes.
        const std::uint64_t bits = std::uint64_t{data.size()} * 8;
        if (in.BitPosition() > bits || bits - in.BitPosition() >= 64) {
            model.error = "fields end at bit " + std::to_string(in.BitPosition()) + " of " +
                          std::to_string(data.size() * 8);
            return false;
        }
        return true;
    }

    bool Step(BitReader& in, std::uint32_t m, std::uint32_t w) {
        DecodedMesh& mesh = model.meshes[m];
        const std::uint32_t nv = in.Compressed(1, 4);
        const std::uint32_t nu = in.Compressed(3, 4);
        const std::uint32_t nf = in.Compressed(2, 4);
        const std::uint32_t F = static_cast<std::uint32_t>(mesh.faces.size());
        // The touched faces are the existing ones that this step refers to. The first is coded
        // whole and each later one as a distance from the one before, so the list never descends,
        // and the range of each code shrinks to the faces that remain.
        std::vector<std::uint32_t> touched(in.Compressed(4, 4));
        for (std::size_t i = 0; i < touched.size(); ++i)
            touched[i] = i == 0 ? in.Compressed(1024 + F, 4)
                                : touched[i - 1] + in.Compressed(1024 + F - touched[i - 1], 4);
        for (std::uint32_t t : touched)
            if (t >= F) {
                model.error = "touched face past the mesh";
                return false;
            }
        // Taken before any vertex is added, so it is the index of this step's first new vertex.
        // Updates and new faces count from it.
        const std::uint32_t firstNew = static_cast<std::uint32_t>(mesh.positions.size());
        // Gives the value at a corner of a touched face, used as the prediction for a new vertex.
        // The face still holds its old corners here, because the updates are applied at the end of
        // the step.
        const auto cornerValue = [&](std::uint32_t corner, std::uint32_t index, auto& array) {
            return array[mesh.faces[touched[index]][corner]];
        };
        const double ps = model.positionStep, ns = model.normalStep, as = model.angleStep, ts = model.texStep;
        for (std::uint32_t k = 0; k < nv; ++k) {
            std::array<float, 3> p{0, 0, 0}, nrm{0, 0, 1};
            std::array<float, 2> t{0, 0};
            if (mesh.attributes & 1) {
                // Corner 4 means there is no prediction, and then no face index follows in the
                // stream. The position is then coded from the origin.
                const std::uint32_t corner = in.Compressed(6, 1);
                std::array<float, 3> base{0, 0, 0};
                if (corner != 4)
                    base = cornerValue(corner, in.Compressed(5, 4), mesh.positions);
                const std::uint32_t signs = in.Compressed(7, 1);
                for (int a = 0; a < 3; ++a) {
                    const std::uint32_t q = in.Compressed(8, 4);
                    // Each axis has its own sign bit. A base of 1.0, a code of 3, a step of 0.25
                    // and the bit set give 0.25.
                    p[a] = static_cast<float>(base[a] + ((signs >> a) & 1 ? -1.0 : 1.0) * q * ps);
                }
            }
            if (mesh.attributes & 2) {
                const std::uint32_t corner = in.Compressed(10, 1);
                std::array<float, 3> pf{0, 0, 1};
                if (corner != 4)
                    pf = cornerValue(corner, in.Compressed(9, 4), mesh.normals);
                const double px = pf[0], py = pf[1], pz = pf[2];
                const std::uint32_t signs = in.Compressed(11, 1);
                const std::uint32_t kz = in.Compressed(12, 4);
                // The normal is coded relative to the predicted one: kz gives its height along
                // that axis, clamped to 1 so that the square roots below stay real.
                const double z = std::min(1.0, kz * ns);
                // The number of angle codes depends on the height just read, so the order of
                // reading matters. At z = 1 the circle shrinks to a point and the range is 1; at z
                // = 0 with a step of 0.01 it is 158.
                const std::uint32_t range =
                    static_cast<std::uint32_t>(1.5707963267948966 * std::sqrt((1 - z) * (1 + z)) / ns + 0.5) + 1;
                const std::uint32_t angle = in.Compressed(1024 + range, 4);
                double x = 0, y = 0, zz = z;
                // At z = 1 the radius is 0 and the division by r would fail, so x and y stay 0.
                if (z < 1) {
                    const double r = std::sqrt((1 - z) * (1 + z));
                    x = r * std::cos(angle * as / r);
                    y = r * std::sin(angle * as / r);
                }
                // The codes cover only one octant; the three sign bits mirror the result into the
                // others.
                if (signs & 1)
                    x = -x;
                if (signs & 2)
                    y = -y;
                if (signs & 4)
                    zz = -zz;
                // Turns the vector from axes around the prediction into mesh axes, with e1 and e2
                // at right angles to pf. If pf lies along the z axis, s would be 0, so the vector
                // is left as it is.
                if (std::fabs(pz) < 1) {
                    const double s = std::sqrt(1 - pz * pz);
                    const double e1[3] = {pz * px / s, pz * py / s, -s}, e2[3] = {-py / s, px / s, 0};
                    const double o[3] = {x * e1[0] + y * e2[0] + zz * px, x * e1[1] + y * e2[1] + zz * py,
                                         x * e1[2] + y * e2[2] + zz * pz};
                    x = o[0], y = o[1], zz = o[2];
                }
                const double l = std::sqrt(x * x + y * y + zz * zz);
                nrm = {static_cast<float>(x / l), static_cast<float>(y / l), static_cast<float>(zz / l)};
            }
            // Every layer is read to keep the reader in place, but only the first is stored.
            // Without a prediction the base is the middle of the texture, 0.5, 0.5.
            for (std::uint32_t layer = 0; layer < ((mesh.attributes >> 4) & 0xF); ++layer) {
                const std::uint32_t corner = in.Compressed(14, 1);
                std::array<float, 2> base{0.5f, 0.5f};
                if (corner != 4)
                    base = cornerValue(corner, in.Compressed(15, 4), mesh.texCoords);
                const std::uint32_t signs = in.Compressed(16, 1);
                const std::uint32_t qu = in.Compressed(17, 4), qv = in.Compressed(17, 4);
                if (layer == 0)
                    t = {static_cast<float>(base[0] + (signs & 1 ? -1.0 : 1.0) * qu * ts),
                         static_cast<float>(base[1] + (signs & 2 ? -1.0 : 1.0) * qv * ts)};
            }
            if (in.Compressed(18, 4) != 0) {
                model.error = "weights without a skeleton";
                return false;
            }
            mesh.positions.push_back(p);
            mesh.normals.push_back(nrm);
            mesh.texCoords.push_back(t);
        }
        struct Update {
            std::uint32_t face, corner, vertex;
        };
        // Collected now and applied last, because the new faces below are coded against the
        // corners as they were before this step.
        std::vector<Update> updates;
        for (std::uint32_t i = 0; i < nu; ++i) {
            const std::uint32_t ti = in.Compressed(21, 4);
            const std::uint32_t corner = in.Compressed(22, 1);
            const std::uint32_t code = in.Compressed(23, 4);
            // Code 0 is followed by a plain vertex index. Other codes count new vertices from 1:
            // with firstNew 10, code 1 is vertex 10.
            const std::uint32_t vertex = code == 0 ? in.U32() : firstNew + code - 1;
            const std::uint32_t old = in.Compressed(24, 1);
            if (ti >= touched.size() || corner > 2) {
                model.error = "bad face update";
                return false;
            }
            // The old vertex is not needed, but when old is 3 its word must still be read or all
            // later fields would shift.
            const std::uint32_t oldVertex = old == 3 ? in.U32() : mesh.faces[touched[ti]][old];
            (void)oldVertex;
            updates.push_back({touched[ti], corner, vertex});
        }
        for (std::uint32_t k = 0; k < nf; ++k) {
            // Index this face will get. It includes the faces already added in this step.
            const std::uint32_t written = static_cast<std::uint32_t>(mesh.faces.size());
            std::array<std::uint32_t, 3> face{};
            for (std::uint32_t c = 0; c < 3; ++c) {
                const std::uint32_t kind = in.Compressed(25, 1);
                if (kind == 0) {
                    face[c] = in.U32();
                } else if (kind == 1) {
                    face[c] = firstNew + in.Compressed(26, 4);
                } else {
                    // Kinds from 2 up predict from corner kind - 2 of a touched face: kind 3 with
                    // vertex 7 at corner 1 and a delta of 2 gives vertex 9.
                    const std::uint32_t i = in.Compressed(27, 4);
                    const std::uint32_t delta = in.Compressed(28, 4);
                    face[c] = mesh.faces[touched[i]][kind - 2] + delta;
                }
            }
            DecodedMesh::Neighbours nb;
            if (model.flags & 2) {
                nb.faceFlags = in.Compressed(29, 1);
                for (std::uint32_t& f : nb.cornerFlags)
                    f = in.Compressed(30, 1);
                for (std::uint32_t j = 0; j < 3; ++j) {
                    const std::uint32_t kind = in.Compressed(31, 1);
                    // Kinds 0 to 2 name a corner of a touched face to walk from. Kind 4 codes a
                    // face before this one directly, and kind 5 counts forward from this one, so
                    // it can name a face that is not added yet.
                    if (kind <= 2) {
                        const std::uint32_t i = in.Compressed(34, 4);
                        const std::uint32_t moves = in.Compressed(35, 4);
                        const auto at = m_walk(m, touched[i], kind, moves, w);
                        nb.mesh[j] = at[0];
                        nb.face[j] = at[1];
                    } else if (kind == 4) {
                        nb.mesh[j] = in.Compressed(32, 4);
                        nb.face[j] = in.Compressed(1024 + written, 4);
                    } else if (kind == 5) {
                        nb.mesh[j] = in.Compressed(32, 4);
                        nb.face[j] = written + in.Compressed(33, 4);
                    } else {
                        nb.mesh[j] = in.Compressed(32, 4);
                        nb.face[j] = touched[kind - 6] + in.Compressed(36, 4);
                    }
                }
            }
            mesh.faces.push_back(face);
            mesh.neighbours.push_back(nb);
        }
        // Only now do the old faces take their new corners; done earlier, this would change the
        // predictions above.
        for (const Update& u : updates)
            mesh.faces[u.face][u.corner] = u.vertex;
        ++mesh.nextStep;
        return true;
    }

    NeighbourWalk m_walk;
};

} // namespace w3dtest
