/*
 * Checks the scene graph by itself, with no core services behind it: the palettes and their
 * default entries, change stamps, write priorities, and the shader layers of a style.
 * BindCoreServices has to be called before the palettes can be used, and a null pointer is
 * accepted there. Each test makes its own graph and releases every interface it was given.
 */
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/resources/MotionResourceInterface.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/resources/StyleInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string EntryName(PaletteInterface* p, std::uint32_t id) {
    IFXString name;
    if (IFXFAILURE(p->GetName(id, &name)) || !name.Raw())
        return "<none>";
    return name.Raw();
}

TEST(W3dSceneGraph, PalettesAfterBinding) {
    SceneGraphInterface* graph = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXSceneGraph, IID_SceneGraphInterface, &graph), IFX_OK);
    PaletteInterface* p = nullptr;
    // Index 6 is a good one, as the loop below shows, so the missing binding is what gets refused.
    // Index 8 is one past the last palette.
    EXPECT_EQ(graph->GetPalette(6, &p), IFX_E_NOT_INITIALIZED);
    ASSERT_EQ(graph->BindCoreServices(nullptr), IFX_OK);
    EXPECT_EQ(graph->GetPalette(8, &p), IFX_E_BAD_INDEX);

    // Listed in palette index order; each name belongs to entry 0 of its palette.
    const char* defaults[8] = {"DefaultLight",   "DefaultMaterial",  "DefaultModel", "DefaultShader",
                               "DefaultTexture", "DefaultIFXMotion", "World",        "DefaultMotion"};
    for (std::uint32_t i = 0; i < 8; ++i) {
        ASSERT_EQ(graph->GetPalette(i, &p), IFX_OK);
        // Starts at a value that cannot be right, so the check fails if First leaves it alone. The
        // next name added must get 1, which shows that the default is the only entry so far.
        std::uint32_t id = 9;
        EXPECT_EQ(p->First(&id), IFX_OK);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(EntryName(p, 0), defaults[i]) << i;
        EXPECT_EQ(p->AddText("x", &id), IFX_OK);
        EXPECT_EQ(id, 1u);
        IFXRelease(p);
    }

    // The default motion resource holds the motion "DefaultMotion".
    ASSERT_EQ(graph->GetPalette(kIFXMotionPalette, &p), IFX_OK);
    MotionResourceInterface* motion = nullptr;
    ASSERT_EQ(p->GetResourceInterface(0, IID_MotionResourceInterface, reinterpret_cast<void**>(&motion)),
              IFX_OK);
    EXPECT_EQ(motion->GetMotion()->GetName(), "DefaultMotion");
    motion->Release();
    IFXRelease(p);

    // The object answers to the scene graph interface but not to the palette interface, and a
    // successful call hands over a reference to release.
    BaseInterface* particle = nullptr;
    EXPECT_EQ(graph->GetParticleShader(IID_SceneGraphInterface, reinterpret_cast<void**>(&particle)), IFX_OK);
    ASSERT_NE(particle, nullptr);
    particle->Release();
    EXPECT_EQ(graph->GetParticleShader(IID_PaletteInterface, reinterpret_cast<void**>(&particle)),
              IFX_E_UNSUPPORTED);
    std::uint32_t flag = 0;
    // Binding null core services is enough for the palettes but not for the scene flag.
    EXPECT_EQ(graph->GetSceneFlag(&flag), IFX_E_NOT_INITIALIZED);
    graph->Release();
}

// An element is current while its stamp matches the graph's change counter. StampAll brings the
// palette entries up to date, and AdvanceChangeCounter makes them outdated without touching them,
// so the answers run 0, 1, 0.
TEST(W3dSceneGraph, StampsAndPriorities) {
    SceneGraphInterface* graph = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXSceneGraph, IID_SceneGraphInterface, &graph), IFX_OK);
    ASSERT_EQ(graph->BindCoreServices(nullptr), IFX_OK);
    PaletteInterface* models = nullptr;
    ASSERT_EQ(graph->GetPalette(kIFXModelPalette, &models), IFX_OK);
    SceneElementInterface* generator = nullptr;
    ASSERT_EQ(
        models->GetResourceInterface(0, IID_SceneElementInterface, reinterpret_cast<void**>(&generator)),
        IFX_OK);

    std::uint32_t current = 9;
    EXPECT_EQ(generator->HasCurrentStamp(&current), IFX_OK);
    EXPECT_EQ(current, 0u);
    EXPECT_EQ(graph->StampAll(), IFX_OK);
    EXPECT_EQ(generator->HasCurrentStamp(&current), IFX_OK);
    EXPECT_EQ(current, 1u);
    EXPECT_EQ(graph->HasCurrentStamp(&current), IFX_OK);
    EXPECT_EQ(current, 1u);
    EXPECT_EQ(graph->AdvanceChangeCounter(), IFX_OK);
    EXPECT_EQ(generator->HasCurrentStamp(&current), IFX_OK);
    EXPECT_EQ(current, 0u);

    // A component created after the stamp is not current until it takes one.
    SceneElementInterface* late = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXMixerConstruct, IID_SceneElementInterface, &late), IFX_OK);
    // Without a graph there is no counter to compare with, so the call fails rather than answering
    // 0.
    EXPECT_EQ(late->HasCurrentStamp(&current), IFX_E_NOT_INITIALIZED);
    late->BindSceneGraph(graph);
    EXPECT_EQ(late->HasCurrentStamp(&current), IFX_OK);
    EXPECT_EQ(current, 0u);
    EXPECT_EQ(late->TakeStamp(), IFX_OK);
    EXPECT_EQ(late->HasCurrentStamp(&current), IFX_OK);
    EXPECT_EQ(current, 1u);

    // Each step starts from the priority the one before left: 100 is taken as a lowering, 200 is
    // ignored while only lowering is allowed, and then set once that limit is off.
    const struct {
        std::uint32_t priority, onlyLower, expected;
    } steps[] = {{100, 1, 100}, {200, 1, 100}, {200, 0, 200}};
    for (const auto& s : steps) {
        late->SetWritePriority(s.priority, 0, s.onlyLower);
        EXPECT_EQ(late->GetWritePriority(), s.expected);
    }
    // Recursive through the scene graph reaches the palette entries.
    graph->SetWritePriority(50, 1, 1);
    EXPECT_EQ(graph->GetWritePriority(), 50u);
    EXPECT_EQ(generator->GetWritePriority(), 50u);
    late->Release();
    generator->Release();
    models->Release();
    graph->Release();
}

TEST(W3dSceneGraph, StyleLayers) {
    SceneGraphInterface* graph = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXSceneGraph, IID_SceneGraphInterface, &graph), IFX_OK);
    ASSERT_EQ(graph->BindCoreServices(nullptr), IFX_OK);
    StyleInterface* style = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXStyle, IID_StyleInterface, &style), IFX_OK);
    EXPECT_EQ(style->SetupLayers(3, nullptr), IFX_E_INVALID_POINTER);
    ASSERT_EQ(style->SetupLayers(3, graph), IFX_OK);
    // Layers count from 0, so three layers allow 0 to 2. No shader with id 7 or 8 was entered;
    // SetShaderId stores the number regardless.
    EXPECT_EQ(style->SetShaderId(1, 7), IFX_OK);
    EXPECT_EQ(style->SetShaderId(2, 8), IFX_OK);
    // Shrinking keeps the layers that remain: layer 1 still has 7, and layer 2 is now out of
    // range.
    ASSERT_EQ(style->SetupLayers(2, graph), IFX_OK);
    std::uint32_t id = 0;
    EXPECT_EQ(style->GetShaderId(1, &id), IFX_OK);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(style->GetShaderId(2, &id), IFX_E_INVALID_VALUE);
    IFXString name;
    // Layer 0 was never given an id and resolves to the default entry of the shader palette.
    EXPECT_EQ(style->GetShaderName(0, &name), IFX_OK);
    EXPECT_STREQ(name.Raw(), "DefaultShader");
    style->Release();
    graph->Release();
}

} // namespace
