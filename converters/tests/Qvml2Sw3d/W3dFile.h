// Reads a written ".w3d" file back with the writer tests' own decoders: the
// block layout, the scene nodes, materials, shaders, textures and the models
// rebuilt to their full resolution. No packaged reader of the format exists.
#pragma once

#include "converters/w3d/tests/W3dMeshDecoder.h"
#include "converters/w3d/tests/W3dTestDecoder.h"
#include "converters/w3d/tests/W3dTextureDecoder.h"

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sw3dtest {

// The type decides which fields are filled: resource for 0xFFFFFF71 and 0xFFFFFF72, style, mode
// and shader for 0xFFFFFF72 alone, the clip planes and fov for 0xFFFFFF74. The others keep their
// defaults.
struct Node {
    std::uint32_t type = 0;
    std::string name, parent;
    // Relative to the parent, in file order; World() and Apply() treat it as four rows of four,
    // with the translation in elements 12 to 14.
    std::array<float, 16> matrix{};
    std::string resource, style, shader;
    std::uint32_t mode = 0;
    // Views: near and far clip, field of view in degrees.
    float nearClip = 0, farClip = 0, fov = 0;
};

struct Material {
    std::array<float, 4> ambient{}, diffuse{}, specular{};
    // Stays 1 when the block's attribute bit 0x20 is clear.
    float opacity = 1;
};

struct Shader {
    std::uint32_t flags = 0;
    std::string material, texture;
};

struct File {
    std::vector<w3dtest::Block> blocks;
    // Keeps the order in the file, which the map below loses by sorting on the name.
    std::vector<std::string> nodeOrder;
    std::map<std::string, Node> nodes;
    std::map<std::string, Material> materials;
    std::map<std::string, Shader> shaders;
    std::map<std::string, w3dtest::TextureBlock> textures; // declarations
    std::map<std::string, w3dtest::TextureBlock> pictures; // first continuation of each
    std::map<std::string, w3dtest::DecodedModel> models;
    std::map<std::string, std::string> lightResources; // name -> kind byte as text
    std::string why;

    // Decodes in one pass over the blocks and returns false, with why set, at the first failure.
    // Whatever was stored before that stays, but models is still empty, because it is filled only
    // after the loop. Use a fresh File for each call: nodes are not cleared, so a name left from
    // an earlier read would count as a duplicate.
    bool Read(const std::vector<std::uint8_t>& bytes) {
        if (!w3dtest::WalkFile(bytes, blocks, why))
            return false;
        // Lives across the whole loop because the blocks of one model arrive separately and build
        // on the same decoder's state.
        std::map<std::string, w3dtest::MeshDecoder> decoders;
        // Neighbour walks only give the neighbour records, which these tests
        // leave aside; the bits read are the same whatever they answer.
        const w3dtest::NeighbourWalk walk = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                               std::uint32_t) {
            return std::array<std::uint32_t, 2>{0, 0};
        };
        for (const w3dtest::Block& b : blocks) {
            w3dtest::BitReader in(b.data);
            // Reinterprets the 32 bits instead of converting the number: 0x3F800000 becomes 1.0.
            auto f32 = [&] {
                const std::uint32_t v = in.U32();
                float f;
                std::memcpy(&f, &v, 4);
                return f;
            };
            if (b.type == 0xFFFFFF70 || b.type == 0xFFFFFF71 || b.type == 0xFFFFFF72 ||
                b.type == 0xFFFFFF74) {
                Node n;
                n.type = b.type;
                n.name = in.String();
                n.parent = in.String();
                // Not kept, but it must be read so that the matrix starts at the right place.
                in.String();
                for (float& v : n.matrix)
                    v = f32();
                if (b.type == 0xFFFFFF71)
                    n.resource = in.String();
                if (b.type == 0xFFFFFF72) {
                    n.resource = in.String();
                    n.style = in.String();
                    n.mode = in.U32();
                    n.shader = in.String();
                }
                if (b.type == 0xFFFFFF74) {
                    in.U32();
                    n.nearClip = f32();
                    n.farClip = f32();
                    n.fov = f32();
                }
                // Checked before storing, since the assignment below would silently replace the
                // first node.
                if (nodes.count(n.name)) {
                    why = "two nodes named " + n.name;
                    return false;
                }
                nodeOrder.push_back(n.name);
                nodes[n.name] = n;
            } else if (b.type == 0xFFFFFF10) {
                Material m;
                const std::string name = in.String();
                const std::uint32_t attributes = in.U32();
                // The fourth colour has no field here, yet its four floats still have to be
                // consumed. With attributes 0x29 the loop stores ambient, skips four floats for
                // bit 3, and the next float read is the opacity.
                std::array<float, 4>* colours[4] = {&m.ambient, &m.diffuse, &m.specular, nullptr};
                for (int k = 0; k < 4; ++k)
                    if (attributes & (1u << k))
                        for (int i = 0; i < 4; ++i) {
                            const float v = f32();
                            if (colours[k])
                                (*colours[k])[static_cast<std::size_t>(i)] = v;
                        }
                if (attributes & 0x10)
                    f32();
                if (attributes & 0x20)
                    m.opacity = f32();
                materials[name] = m;
            } else if (b.type == 0xFFFFFF36) {
                const w3dtest::BlockNames names = w3dtest::ReadBlockNames(b);
                Shader s;
                in.String();
                s.flags = in.U32();
                // Index of the next unused reference. With flag 1 set, the material takes entry 0
                // and the texture entry 1; with it clear, entry 0 is the texture.
                std::size_t k = 0;
                if (s.flags & 1)
                    s.material = names.refers.at(k++);
                if (k < names.refers.size())
                    s.texture = names.refers[k];
                shaders[names.name] = s;
            } else if (b.type == 0xFFFFFF20) {
                const w3dtest::TextureBlock t = w3dtest::ReadTextureBlock(b.data);
                textures[t.name] = t;
            } else if (b.type == 0xFFFFFF21) {
                const w3dtest::TextureBlock t = w3dtest::ReadTextureBlock(b.data);
                // try_emplace keeps the first block under a name, while the plain assignment used
                // for declarations keeps the last.
                pictures.try_emplace(t.name, t);
            } else if (b.type == 0xFFFFFF50) {
                const std::string name = in.String();
                lightResources[name] = std::to_string(in.U8());
            } else if (b.type >= 0xFFFFFF45 && b.type <= 0xFFFFFF49) {
                // A separate reader takes the name, because the decoder is given the whole block,
                // name included.
                const std::string name = w3dtest::BitReader(b.data).String();
                auto [it, fresh] = decoders.try_emplace(name, walk);
                w3dtest::MeshDecoder& d = it->second;
                // Stays true for 0xFFFFFF46, which is in the range but has no branch: such a block
                // is accepted without being decoded.
                bool ok = true;
                if (b.type == 0xFFFFFF45)
                    ok = d.Declaration(b.data, true);
                else if (b.type == 0xFFFFFF47)
                    ok = d.StepMap(b.data, true);
                else if (b.type == 0xFFFFFF48)
                    ok = d.NeighbourChanges(b.data, true);
                else if (b.type == 0xFFFFFF49)
                    ok = d.Continuation(b.data, true);
                if (!ok) {
                    why = "model " + name + ": " + d.model.error;
                    return false;
                }
            }
        }
        for (auto& [name, d] : decoders)
            models[name] = d.model;
        return true;
    }

    // The node's matrix times its parents', up to the world.
    std::array<double, 16> World(const std::string& name) const {
        // Starts as the identity; i * 5 picks the diagonal elements 0, 5, 10 and 15. An unknown
        // name therefore gives the identity.
        std::array<double, 16> m{};
        for (int i = 0; i < 4; ++i)
            m[static_cast<std::size_t>(i * 5)] = 1;
        // Climbs until the parent is empty, "World" or not a stored node, so the parent links must
        // not form a cycle. A node moved by (1, 0, 0) under a parent moved by (0, 2, 0) ends with
        // (1, 2, 0) in elements 12 to 14.
        for (std::string at = name; !at.empty() && at != "World" && nodes.count(at);) {
            const Node& n = nodes.at(at);
            // Row vectors: the world matrix is local times parent.
            std::array<double, 16> r{};
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    for (int k = 0; k < 4; ++k)
                        r[static_cast<std::size_t>(i * 4 + j)] +=
                            m[static_cast<std::size_t>(i * 4 + k)] *
                            n.matrix[static_cast<std::size_t>(k * 4 + j)];
            // Replaced only once the product is complete, since the loops above still read the old
            // values.
            m = r;
            at = n.parent;
        }
        return m;
    }
};

// Multiplies the point as a row vector with an implied fourth coordinate of 1 and ignores the
// matrix's last column, so there is no perspective divide. With translation (1, 2, 0) and no
// rotation, (1, 1, 1) becomes (2, 3, 1).
inline std::array<double, 3> Apply(const std::array<double, 16>& m, const std::array<double, 3>& p) {
    std::array<double, 3> out{};
    for (int j = 0; j < 3; ++j)
        out[static_cast<std::size_t>(j)] =
            p[0] * m[static_cast<std::size_t>(j)] + p[1] * m[static_cast<std::size_t>(4 + j)] +
            p[2] * m[static_cast<std::size_t>(8 + j)] + m[static_cast<std::size_t>(12 + j)];
    return out;
}

} // namespace sw3dtest
