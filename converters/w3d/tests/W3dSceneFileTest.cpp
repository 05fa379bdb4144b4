/*
 * Builds small scenes through the component interfaces, has the write manager turn them into file
 * bytes, and checks the result in two ways. Simple scenes are compared byte for byte with files
 * put together by hand from Fields and FileOf, while textures and motion are read back through the
 * test decoder. Exporter holds the core, its scene graph and the eight palettes for one test;
 * elements are entered and set up first, and its Write then stamps the scene and writes it into a
 * fresh Output. One test drives the writers directly to check what they refuse.
 */
#include "converters/w3d/stream/BlockEncoderInterface.h"
#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXImageDescription.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/LightInterface.h"
#include "converters/w3d/scene/LightResourceInterface.h"
#include "converters/w3d/resources/LitTextureShaderInterface.h"
#include "converters/w3d/resources/MaterialResourceInterface.h"
#include "converters/w3d/resources/MotionResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/resources/TextureImageInterface.h"
#include "converters/w3d/resources/TextureObjectInterface.h"
#include "converters/w3d/scene/ViewInterface.h"
#include "converters/w3d/stream/WriteInterface.h"
#include "converters/w3d/writers/WriteManagerInterface.h"
#include "converters/w3d/writers/WriterInterface.h"

#include "converters/w3d/tests/W3dTestDecoder.h"
#include "converters/w3d/tests/W3dTextureDecoder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

using B = std::vector<std::uint8_t>;

// Builds block bytes by hand, field by field.
struct Fields {
    B bytes;
    // Keeps the low eight bits of v. Like the other field methods it returns the object itself, so
    // a block can be chained in file order.
    Fields& U8(std::uint32_t v) {
        bytes.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // Puts the lowest byte first whatever the host's byte order: 0x4100 becomes 00 41 00 00.
    Fields& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Copies the bit pattern rather than converting the value, so a comparison of blocks is exact
    // to the last bit of each float.
    Fields& F32(float f) {
        std::uint32_t v = 0;
        std::memcpy(&v, &f, 4);
        return U32(v);
    }
    // Writes a 16-bit length, low byte first, then the characters without a terminator: "Box"
    // becomes 03 00 and three characters, and an empty string is just two zero bytes. A string
    // longer than 65535 would lose the upper part of its length.
    Fields& Str(const std::string& s) {
        bytes.push_back(static_cast<std::uint8_t>(s.size()));
        bytes.push_back(static_cast<std::uint8_t>(s.size() >> 8));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Writes the sixteen floats in array order with no transposing; a translation therefore stays
    // in elements 12 to 14.
    Fields& Matrix(const float* m) {
        for (int i = 0; i < 16; ++i)
            F32(m[i]);
        return *this;
    }
};

// A whole file by the layout rules: header, then each block padded to four
// bytes; a priority change block before the first block of each priority.
B FileOf(const std::vector<std::pair<std::uint32_t, B>>& blocks) {
    // The fourth header word is the file size, which is not known yet; the 0 holds its place at
    // byte offset 12 until the blocks are in.
    Fields f;
    f.U32(0x00584649).U32(8).U32(17).U32(0);
    auto add = [&](std::uint32_t type, const B& data) {
        // The length word holds the unpadded size. Three data bytes give a length of 3 but take up
        // 12 bytes: type, length, data and one zero.
        f.U32(type).U32(static_cast<std::uint32_t>(data.size()));
        f.bytes.insert(f.bytes.end(), data.begin(), data.end());
        while (f.bytes.size() % 4)
            f.bytes.push_back(0);
    };
    // Just one priority block, for priority 0, is put in here. A caller whose blocks go beyond
    // priority 0 has to pass the further priority change blocks itself.
    add(0xFFFFFF01, Fields().U32(0).bytes);
    for (const auto& [type, data] : blocks)
        add(type, data);
    // Taken after the last padding, so the size covers the header, every block head and the fill
    // bytes.
    const std::uint32_t size = static_cast<std::uint32_t>(f.bytes.size());
    for (int i = 0; i < 4; ++i)
        f.bytes[12 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return f.bytes;
}

struct Output {
    // Asks the new data block for a second interface, so the object is held through two references
    // and the destructor gives back both. EXPECT is used because the ASSERT macros contain a
    // return statement that a constructor cannot have.
    Output() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXDataBlock, IID_DataBlockInterface, &block), IFX_OK);
        block->GetInterface(IID_WriteInterface, reinterpret_cast<void**>(&write));
    }
    ~Output() {
        write->Release();
        block->Release();
    }
    // Copies the bytes into a vector of its own, because the data block is released when the
    // Output goes out of scope.
    B Bytes() const {
        std::uint32_t size = 0;
        std::uint8_t* data = nullptr;
        block->GetSize(&size);
        block->GetData(&data);
        return B(data, data + size);
    }
    DataBlockInterface* block = nullptr;
    WriteInterface* write = nullptr;
};

struct Exporter {
    CoreServicesInterface* core = nullptr;
    SceneGraphInterface* graph = nullptr;
    // Indexed by the kIFX...Palette constants. Each pointer is a reference that the destructor
    // releases before the graph and the core.
    PaletteInterface* palettes[8] = {};
    Exporter() {
        EXPECT_EQ(IFXCreateComponent(CID_CIFXCoreServices, IID_CoreServicesInterface, &core), IFX_OK);
        // The core is started before it is asked for its scene graph, and the graph has to be
        // there before the palettes can be fetched from it.
        EXPECT_EQ(core->StartUp(), IFX_OK);
        EXPECT_EQ(core->GetSceneGraph(IID_SceneGraphInterface, reinterpret_cast<void**>(&graph)), IFX_OK);
        for (std::uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(graph->GetPalette(i, &palettes[i]), IFX_OK);
    }
    ~Exporter() {
        for (PaletteInterface*& p : palettes)
            IFXRelease(p);
        IFXRelease(graph);
        IFXRelease(core);
    }
    // Creates, binds and enters a component; the palette keeps it.
    template <class T>
    T* Make(const IFXGUID& cid, const IFXGUID& iid, std::uint32_t palette, const char* name,
            std::uint32_t* id = nullptr) {
        // The result is borrowed: the creation reference is dropped before returning and the
        // palette entry keeps the object alive, so callers must not release it. A component is
        // bound to the graph before it is entered. The checks are EXPECT since a function that
        // returns a value cannot use ASSERT.
        T* object = nullptr;
        EXPECT_EQ(IFXCreateComponent(cid, iid, &object), IFX_OK);
        SceneElementInterface* element = nullptr;
        EXPECT_EQ(object->GetInterface(IID_SceneElementInterface, reinterpret_cast<void**>(&element)),
                  IFX_OK);
        EXPECT_EQ(element->BindSceneGraph(graph), IFX_OK);
        element->Release();
        std::uint32_t entry = 0;
        EXPECT_EQ(palettes[palette]->AddText(name, &entry), IFX_OK);
        EXPECT_EQ(palettes[palette]->SetResource(entry, object), IFX_OK);
        // The entry number is what other elements use to refer to this one, as with lightId and
        // materialId below; callers that need no link leave the pointer out.
        if (id)
            *id = entry;
        object->Release();
        return object;
    }
    // Entry 0 of the node palette is the default node, the parent of everything the tests place in
    // the scene. The reference is dropped at once, so the pointer is borrowed in the same way as
    // the result of Make.
    NodeInterface* World() {
        NodeInterface* world = nullptr;
        palettes[kIFXNodePalette]->GetResourceInterface(0, IID_NodeInterface,
                                                        reinterpret_cast<void**>(&world));
        world->Release();
        return world;
    }
    B Write() {
        Output out;
        WriteManagerInterface* manager = nullptr;
        EXPECT_EQ(IFXCreateComponent(CID_CIFXWriteManager, IID_WriteManagerInterface, &manager), IFX_OK);
        EXPECT_EQ(manager->Initialize(core), IFX_OK);
        // Stamping comes after the scene is complete, since an element that joins later is not
        // current until it takes a stamp, and before the manager goes through the scene.
        EXPECT_EQ(graph->StampAll(), IFX_OK);
        EXPECT_EQ(manager->Write(out.write, kIFXWriteAll), IFX_OK);
        manager->Release();
        return out.Bytes();
    }
};

// The size adds up as 16 bytes of header, 12 for the priority block and 12 for block 0xFFFFFF02
// with its three data bytes and one fill byte: 40 in all. The default palette entries are in the
// scene but must add no block.
TEST(W3dSceneFile, EmptySceneIsTheFortyByteFile) {
    Exporter e;
    const B expected = {
        0x49, 0x46, 0x58, 0x00, 8, 0, 0, 0, 17,   0,    0,    0,    40, 0, 0, 0, 0x01, 0xFF, 0xFF, 0xFF,
        4,    0,    0,    0,    0, 0, 0, 0, 0x02, 0xFF, 0xFF, 0xFF, 3,  0, 0, 0, 0x00, 0x09, 0x04, 0x00,
    };
    EXPECT_EQ(e.Write(), expected);
}

// Sets up one element of several kinds, then spells out each expected block by hand. Values that
// no setter touches are spelled out as well, so a changed default in a resource or writer fails
// here too.
TEST(W3dSceneFile, HandMadeSceneIsByteEqual) {
    Exporter e;
    std::uint32_t lightId = 0, materialId = 0;
    auto* group = e.Make<NodeInterface>(CID_CIFXGroup, IID_NodeInterface, kIFXNodePalette, "Box");
    ASSERT_EQ(group->SetParent(e.World()), IFX_OK);
    const float place[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
    ASSERT_EQ(group->SetLocalMatrix(place), IFX_OK);

    auto* resource = e.Make<LightResourceInterface>(CID_CIFXLightResource, IID_LightResourceInterface,
                                                    kIFXLightPalette, "SunLight", &lightId);
    resource->SetLightKind(kIFXDirectionalLight);
    resource->SetLightColour(1.0f, 0.5f, 0.25f, 1.0f);
    auto* light = e.Make<LightInterface>(CID_CIFXLight, IID_LightInterface, kIFXNodePalette, "Sun");
    ASSERT_EQ(light->SetParent(e.World()), IFX_OK);
    // The light stores the entry number, but the file refers to the resource by name: lightBlock
    // ends in "SunLight". The shader's material id turns into "Red" in the same way.
    ASSERT_EQ(light->SetLightResourceId(lightId), IFX_OK);

    auto* material = e.Make<MaterialResourceInterface>(
        CID_CIFXMaterialResource, IID_MaterialResourceInterface, kIFXMaterialPalette, "Red", &materialId);
    material->SetDiffuse(1.0f, 0.0f, 0.0f, 1.0f);
    material->SetOpacity(0.5f);
    auto* shader = e.Make<LitTextureShaderInterface>(CID_CIFXShaderLitTexture, IID_LitTextureShaderInterface,
                                                     kIFXShaderPalette, "RedShader");
    shader->SetMaterialId(materialId);
    shader->SetShaderFlags(1);

    auto* view = e.Make<ViewInterface>(CID_CIFXView, IID_ViewInterface, kIFXNodePalette, "Camera");
    ASSERT_EQ(view->SetParent(e.World()), IFX_OK);
    ASSERT_EQ(view->SetRenderSize(640, 480), IFX_OK);
    ASSERT_EQ(view->SetFieldOfView(45.0f), IFX_OK);
    // A refused value must leave the view as it was; viewBlock accordingly contains no 0.001.
    EXPECT_EQ(view->SetNearClip(0.001f), IFX_E_INVALID_VALUE);
    ASSERT_EQ(view->SetRootNode(e.World()), IFX_OK);

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The three node blocks share this beginning: own name, parent name, a string of one space,
    // and the local matrix. Sun and Camera never get a matrix and are expected to have the
    // identity.
    auto head = [&](const char* name, const float* m) {
        Fields f;
        f.Str(name).Str("World").Str(" ").Matrix(m);
        return f;
    };
    const B groupBlock = head("Box", place).bytes;
    const B lightBlock = head("Sun", identity).Str("SunLight").bytes;
    // The flag word comes to 8, since perspective adds nothing and 1u << 3 sets bit 3. The root
    // node set above is stored by name, as "World", and the two empty strings after it take two
    // bytes each.
    const B viewBlock = head("Camera", identity)
                            .U32(0 | (1u << 3)) // perspective, fog off, fog mode 1
                            .F32(1.0f)
                            .F32(FLT_MAX)
                            .F32(45.0f)
                            .U32(0)
                            .U32(0)
                            .F32(640)
                            .F32(480)
                            .U32(0x4100)
                            .F32(0)
                            .F32(0)
                            .F32(0)
                            .F32(1)
                            .F32(0)
                            .F32(0)
                            .F32(0)
                            .F32(1)
                            .F32(1.0f)
                            .U32(0)
                            .Str("World")
                            .Str("")
                            .Str("")
                            .F32(200.0f)
                            .F32(0)
                            .F32(0)
                            .F32(0)
                            .F32(0)
                            .F32(0)
                            .F32(1000.0f)
                            .bytes;
    // The test sets just the kind and the colour; the remaining numbers, such as 90.0f, pin what
    // is written when nobody sets them.
    const B lightResourceBlock = Fields()
                                     .Str("SunLight")
                                     .U8(1)
                                     .U8(3)
                                     .F32(1.0f)
                                     .F32(0.5f)
                                     .F32(0.25f)
                                     .F32(1)
                                     .F32(0)
                                     .F32(0)
                                     .F32(90.0f)
                                     .F32(0)
                                     .bytes;
    // With attribute word 0x3F four colours, shininess and opacity follow the word. For "Red" that
    // is 5 + 4 + 64 + 8 = 81 bytes, padded to 84 in the file. NodeWriterRefusals covers the word
    // 0, where none of them follow.
    auto materialBlock = [](const char* name, const float* ambient, const float* diffuse,
                            const float* specular, const float* emissive, float shininess, float opacity) {
        Fields f;
        f.Str(name).U32(0x3F);
        // The fourth float of each colour is fixed at 1, so the opacity of 0.5 shows up in the
        // block's last float alone.
        for (const float* c : {ambient, diffuse, specular, emissive})
            f.F32(c[0]).F32(c[1]).F32(c[2]).F32(1.0f);
        return f.F32(shininess).F32(opacity).bytes;
    };
    const float quarter[3] = {0.25f, 0.25f, 0.25f}, red[3] = {1, 0, 0}, white[3] = {1, 1, 1},
                black[3] = {0, 0, 0};
    const B redBlock = materialBlock("Red", quarter, red, white, black, 0.3f, 0.5f);
    // The test never creates this material, yet its block is expected straight after "Red".
    const B layerBlock = materialBlock("Default Layer Material", black, black, black, white, 0.0f, 1.0f);
    const B shaderBlock = Fields().Str("RedShader").U32(1).U32(0).Str("Red").bytes;

    // Nodes come first, in the order they were entered, then the light resource, the materials and
    // the shader. Reordering the blocks breaks the byte comparison even if every block is right by
    // itself.
    const B expected = FileOf({{0xFFFFFF02, {0x00, 0x09, 0x04}},
                               {0xFFFFFF70, groupBlock},
                               {0xFFFFFF71, lightBlock},
                               {0xFFFFFF74, viewBlock},
                               {0xFFFFFF50, lightResourceBlock},
                               {0xFFFFFF10, redBlock},
                               {0xFFFFFF10, layerBlock},
                               {0xFFFFFF36, shaderBlock}});
    const B file = e.Write();
    // EXPECT lets the test carry on after a mismatch, so the walk below can still tell whether the
    // file is at least well formed.
    EXPECT_EQ(file, expected);

    // Every block reads whole, and every name it refers to is in the file or
    // a default entry.
    std::vector<w3dtest::Block> blocks;
    std::string why;
    ASSERT_TRUE(w3dtest::WalkFile(file, blocks, why)) << why;
    // These entries get no block of their own in the file, so their names have to be known
    // beforehand.
    std::set<std::string> names = {"World", "DefaultLight", "DefaultMaterial", "DefaultShader",
                                   "DefaultTexture"};
    // Names are collected from all blocks before a reference is checked, because a block may point
    // forward: the block of "Sun" comes before the one of "SunLight".
    std::vector<w3dtest::BlockNames> read;
    for (const auto& b : blocks) {
        read.push_back(w3dtest::ReadBlockNames(b));
        EXPECT_TRUE(read.back().ok) << std::hex << b.type;
        names.insert(read.back().name);
    }
    for (const auto& r : read)
        for (const auto& n : r.refers)
            EXPECT_TRUE(names.count(n)) << n;
}

// Drives the writers without a write manager, so each status code comes straight from the call
// under test. The steps build on each other: first no Initialize, then a second one, then bad
// arguments.
TEST(W3dSceneFile, NodeWriterRefusals) {
    Exporter e;
    WriterInterface* writer = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXWriterNode, IID_WriterInterface, &writer), IFX_OK);
    IFXString name("Loose");
    NodeInterface* loose = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXGroup, IID_NodeInterface, &loose), IFX_OK);
    EXPECT_EQ(writer->Write(loose, &name), IFX_E_NOT_INITIALIZED);
    ASSERT_EQ(writer->Initialize(e.core), IFX_OK);
    EXPECT_EQ(writer->Initialize(e.core), IFX_E_ALREADY_INITIALIZED);
    EXPECT_EQ(writer->Write(nullptr, &name), IFX_E_INVALID_POINTER);
    // A parent outside the node palette cannot be named.
    NodeInterface* parent = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXGroup, IID_NodeInterface, &parent), IFX_OK);
    // Both nodes are bound to the graph but neither is entered in a palette. A node block stores
    // its parent by name, and names live in the palette, so the write has nothing to put there.
    parent->BindSceneGraph(e.graph);
    loose->BindSceneGraph(e.graph);
    ASSERT_EQ(loose->SetParent(parent), IFX_OK);
    EXPECT_EQ(writer->Write(loose, &name), IFX_E_NOT_FOUND);
    DataBlockInterface* block = nullptr;
    // After the refused write there is no block to take. The same status also comes with a real
    // last block, as the material below shows, so a caller has to look at the pointer to tell the
    // two apart.
    EXPECT_EQ(writer->TakeNextBlock(&block), IFX_W_WRITER_LAST_BLOCK);
    EXPECT_EQ(block, nullptr);
    // A material of attribute word 0 writes its name and the word alone.
    WriterInterface* materials = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXWriterMaterial, IID_WriterInterface, &materials), IFX_OK);
    ASSERT_EQ(materials->Initialize(e.core), IFX_OK);
    // This material is neither bound to a scene graph nor entered in a palette, and the writer
    // still accepts it; its name comes from the string passed along.
    MaterialResourceInterface* m = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXMaterialResource, IID_MaterialResourceInterface, &m), IFX_OK);
    m->SetMaterialAttributes(0);
    IFXString mname("M");
    ASSERT_EQ(materials->Write(m, &mname), IFX_OK);
    ASSERT_EQ(materials->TakeNextBlock(&block), IFX_W_WRITER_LAST_BLOCK);
    std::uint32_t size = 0;
    // GetSize gives the unpadded length: two bytes of string length, one character and the
    // attribute word make 7.
    block->GetSize(&size);
    EXPECT_EQ(size, 2u + 1u + 4u);
    block->Release();
    m->Release();
    materials->Release();
    // Undoes SetParent while both nodes are still held, before their references are given back.
    loose->Detach();
    loose->Release();
    parent->Release();
    writer->Release();
}

// Textures come from a texture manager, not from IFXCreateComponent, so Make does not fit. A
// failing ASSERT leaves this helper only; the calling test goes on.
void AddTexture(Exporter& e, const char* name, std::uint32_t w, std::uint32_t h) {
    TextureManagerInterface* manager = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXTextureManager, IID_TextureManagerInterface, &manager), IFX_OK);
    TextureObjectInterface* texture = nullptr;
    ASSERT_EQ(manager->CreateTexture(&texture), IFX_OK);
    SceneElementInterface* element = nullptr;
    texture->GetInterface(IID_SceneElementInterface, reinterpret_cast<void**>(&element));
    element->BindSceneGraph(e.graph);
    element->Release();
    TextureImageInterface* image = nullptr;
    ASSERT_EQ(manager->AddImage(texture, 5, &image), IFX_OK);
    // The image has its own link to the core services and is initialized with them before it is
    // given any pixels.
    CoreServicesUser* user = nullptr;
    image->GetInterface(IID_CoreServicesUser, reinterpret_cast<void**>(&user));
    ASSERT_EQ(user->Initialize(e.core), IFX_OK);
    user->Release();
    // Three bytes per pixel with no fill at the row ends: 3 by 5 pixels make 45 bytes. Widening w
    // first keeps the product from being worked out in 32 bits where size_t is larger.
    std::vector<std::uint8_t> pixels(std::size_t(w) * h * 3, 128);
    IFXImageDescription d;
    d.name.Assign(name);
    d.width = w;
    d.height = h;
    d.format = 3;
    d.size = static_cast<std::uint32_t>(pixels.size());
    d.quality = 75;
    ASSERT_EQ(image->SetImageData(&d, pixels.data()), IFX_OK);
    ASSERT_EQ(image->SetKeepCompressed(1), IFX_OK);
    std::uint32_t id = 0;
    ASSERT_EQ(e.palettes[kIFXTexturePalette]->AddText(name, &id), IFX_OK);
    // The entry must hold the texture before the local references are dropped below, since it is
    // what the later write finds.
    ASSERT_EQ(e.palettes[kIFXTexturePalette]->SetResource(id, texture), IFX_OK);
    image->Release();
    texture->Release();
    manager->Release();
}

// Two textures are needed to tell the orders apart: the declarations of A and B must both come
// before the first continuation, rather than each texture being written in one go.
TEST(W3dSceneFile, TexturesComeOutDeclarationsFirst) {
    Exporter e;
    AddTexture(e, "A", 8, 4);
    AddTexture(e, "B", 3, 5);
    const B file = e.Write();
    std::vector<w3dtest::Block> blocks;
    std::string why;
    ASSERT_TRUE(w3dtest::WalkFile(file, blocks, why)) << why;
    std::vector<std::pair<std::uint32_t, std::string>> order;
    for (const auto& b : blocks) {
        if (b.type == 0xFFFFFF20 || b.type == 0xFFFFFF21)
            order.emplace_back(b.type, w3dtest::ReadTextureBlock(b.data).name);
        EXPECT_TRUE(w3dtest::ReadBlockNames(b).ok) << std::hex << b.type;
    }
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {0xFFFFFF20, "A"}, {0xFFFFFF20, "B"}, {0xFFFFFF21, "A"}, {0xFFFFFF21, "B"}};
    EXPECT_EQ(order, expected);
    // The continuations carry priority 256, after a priority change block.
    ASSERT_GE(blocks.size(), 7u);
    EXPECT_EQ(blocks[blocks.size() - 3].type, 0xFFFFFF01u);
    // The last block is the continuation of B, and its payload must decode as a complete JPEG. A
    // size of 3 by 5 is no multiple of JPEG's 8 by 8 blocks, so the true picture size has to
    // survive.
    const w3dtest::TextureBlock b = w3dtest::ReadTextureBlock(blocks.back().data);
    w3dtest::Picture picture;
    ASSERT_TRUE(w3dtest::DecodeJpeg(b.payload, picture));
    EXPECT_EQ(picture.width, 3u);
    EXPECT_EQ(picture.height, 5u);
}

TEST(W3dSceneFile, MotionDecodesWithinItsQuantisation) {
    Exporter e;
    auto* motion = e.Make<MotionResourceInterface>(CID_CIFXMotionResource, IID_MotionResourceInterface,
                                                   kIFXMotionPalette, "Swing");
    IFXString trackName("Arm");
    std::uint32_t track = 0;
    ASSERT_EQ(motion->AddTrack(&trackName, &track), IFX_OK);
    std::vector<IFXKeyFrame> keys(5);
    // The x positions 0, 0.3, 1.2, 2.7, 4.8 grow by uneven steps and y falls, so both signs and
    // changing differences are coded.
    for (int k = 0; k < 5; ++k) {
        keys[k].time = 0.5f * static_cast<float>(k);
        keys[k].translation[0] = 0.3f * static_cast<float>(k * k);
        keys[k].translation[1] = -1.0f * static_cast<float>(k);
        // A unit quaternion with the scalar part first holds the half angle: a turn by 0.2 about
        // the third axis gives about 0.995 and 0.0998.
        const float angle = 0.2f * static_cast<float>(k);
        keys[k].rotation[0] = std::cos(angle / 2);
        keys[k].rotation[3] = std::sin(angle / 2);
        keys[k].scale[2] = 1.0f + 0.1f * static_cast<float>(k);
    }
    ASSERT_EQ(motion->InsertKeyFrames(track, 5, keys.data()), IFX_OK);
    const B file = e.Write();
    std::vector<w3dtest::Block> blocks;
    std::string why;
    ASSERT_TRUE(w3dtest::WalkFile(file, blocks, why)) << why;
    const w3dtest::Block* found = nullptr;
    for (const auto& b : blocks)
        if (b.type == 0xFFFFFF67)
            found = &b;
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(w3dtest::ReadBlockNames(*found).ok);

    // Decoded by the format's rules with the test decoder's own coder.
    w3dtest::BitReader in(found->data);
    auto f32 = [&] {
        const std::uint32_t v = in.U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    };
    EXPECT_EQ(in.String(), "Swing");
    ASSERT_EQ(in.U32(), 1u);
    const float step = f32();
    const float invR = f32();
    EXPECT_EQ(in.String(), "Arm");
    ASSERT_EQ(in.U32(), 5u);
    // The declarators of one declaration are evaluated from left to right, so invP is read before
    // invS.
    const float invP = f32(), invS = f32();
    float time = 0, pos[3] = {0, 0, 0}, rot[4] = {1, 0, 0, 0}, scale[3] = {1, 1, 1};
    for (int k = 0; k < 5; ++k) {
        // The first and last times are plain floats, but still differences: at k = 4 about 0.5 is
        // added to the 1.5 reached so far.
        if (k == 0 || k == 4) {
            time += f32();
        } else {
            // The first argument differs for each kind of value: 1 and 2 for time, 3 and 4 for
            // translation, 5 and 6 for rotation, 7 and 8 for scale. Signs and magnitudes are read
            // separately, and a magnitude is a whole number of quantisation steps.
            const std::uint32_t negative = in.Compressed(1, 1);
            const float d = static_cast<float>(in.Compressed(2, 4)) * step;
            time += negative ? -d : d;
        }
        // Key 0 holds its values as plain floats and replaces the starting values; the later keys
        // hold changes against the key decoded before.
        if (k == 0) {
            for (float& v : pos)
                v = f32();
            for (float& v : rot)
                v = f32();
            for (float& v : scale)
                v = f32();
        } else {
            // One number carries the signs of all three axes, axis i in bit i. With signs = 2 the
            // y change is subtracted and the other two are added.
            std::uint32_t signs = in.Compressed(3, 1);
            for (int i = 0; i < 3; ++i) {
                const float d = static_cast<float>(in.Compressed(4, 4)) * invP;
                pos[i] += (signs >> i & 1) ? -d : d;
            }
            // Here bit 0 belongs to the scalar part, which moves the signs of the three vector
            // parts up to bits 1 to 3.
            signs = in.Compressed(5, 1);
            float v[3];
            for (int i = 0; i < 3; ++i) {
                const float c = static_cast<float>(in.Compressed(6, 4)) * invR;
                v[i] = (signs >> (i + 1) & 1) ? -c : c;
            }
            // The scalar part is not stored but follows from unit length: with v[2] = 0.0998 it is
            // about 0.995. Rounding can push the sum of squares just above 1, and fabs keeps sqrt
            // from returning NaN then.
            float w = std::sqrt(std::fabs(1 - v[0] * v[0] - v[1] * v[1] - v[2] * v[2]));
            if (signs & 1)
                w = -w;
            // The four lines below overwrite rot while they still need its old values, hence the
            // copy. They form the quaternion product with the previous rotation on the left and
            // the change on the right.
            const float a[4] = {rot[0], rot[1], rot[2], rot[3]};
            rot[0] = a[0] * w - a[1] * v[0] - a[2] * v[1] - a[3] * v[2];
            rot[1] = a[0] * v[0] + a[1] * w + a[2] * v[2] - a[3] * v[1];
            rot[2] = a[0] * v[1] - a[1] * v[2] + a[2] * w + a[3] * v[0];
            rot[3] = a[0] * v[2] + a[1] * v[1] - a[2] * v[0] + a[3] * w;
            signs = in.Compressed(7, 1);
            // Scale changes are added like positions, not multiplied: the third axis goes from 1.0
            // to 1.1 by adding about 0.1.
            for (int i = 0; i < 3; ++i) {
                const float d = static_cast<float>(in.Compressed(8, 4)) * invS;
                scale[i] += (signs >> i & 1) ? -d : d;
            }
        }
        // The time bound is one step at every key, so rounding errors in the coded differences
        // must not add up.
        EXPECT_NEAR(time, keys[k].time, step) << k;
        for (int i = 0; i < 3; ++i) {
            // Here the bound grows with the number of changes added: almost exact at key 0, which
            // is stored as floats, and eight steps at key 4.
            EXPECT_NEAR(pos[i], keys[k].translation[i], 2 * invP * k + 1e-6) << k;
            EXPECT_NEAR(scale[i], keys[k].scale[i], 2 * invS * k + 1e-6) << k;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(rot[i], keys[k].rotation[i], 2 * invR) << k;
    }
    // A zero word follows the last key. A loop that took too few or too many bits would normally
    // miss it.
    EXPECT_EQ(in.U32(), 0u);
}

} // namespace
