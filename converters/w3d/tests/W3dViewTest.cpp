/*
 * Checks the view component through its interface: defaults and rejected input, screen and render
 * sizes with projection, fog density, and what views bound to one scene graph share. Each test
 * builds its views through NewView and releases them itself. The first three tests pass a null
 * graph and work on an unbound view. The last one needs a graph with palettes and three views
 * linked in a chain.
 */
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/scene/ViewInterface.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// The caller owns the returned reference and has to release it.
ViewInterface* NewView(SceneGraphInterface* graph) {
    ViewInterface* view = nullptr;
    EXPECT_EQ(IFXCreateComponent(CID_CIFXView, IID_ViewInterface, &view), IFX_OK);
    if (graph) {
        EXPECT_EQ(view->BindSceneGraph(graph), IFX_OK);
    }
    return view;
}

TEST(W3dView, Defaults) {
    ViewInterface* view = NewView(nullptr);
    float f = 0;
    // Starts at 9 so that the check for mode 0 below fails if the getter writes nothing.
    std::uint32_t u = 9;
    EXPECT_EQ(view->GetFieldOfView(&f), IFX_OK);
    EXPECT_FLOAT_EQ(f, 30.0f);
    EXPECT_EQ(view->GetNearClip(), 1.0f);
    EXPECT_EQ(view->GetFarClip(), FLT_MAX);
    EXPECT_EQ(view->GetProjectionMode(&u), IFX_OK);
    EXPECT_EQ(u, 0u);
    const struct {
        std::uint32_t mask, set;
    } attributes[] = {
        {kIFXClearDepth, 1}, {kIFXClearColour, 1}, {kIFXClearAccumulation, 0}, {kIFXClearStencil, 0}};
    for (const auto& a : attributes) {
        EXPECT_EQ(view->IsAttributeSet(a.mask, &u), IFX_OK);
        EXPECT_EQ(u, a.set) << a.mask;
    }
    float colour[3] = {9, 9, 9};
    EXPECT_EQ(view->GetAttributeValue(kIFXClearColour, colour), IFX_OK);
    EXPECT_EQ(colour[0], 0.0f);
    EXPECT_EQ(view->GetAttributeValue(0x800, colour), IFX_E_UNDEFINED);
    // Only the second component differs from the accepted colour below, so the 1.5 is what gets
    // rejected.
    const float bad[4] = {0.5f, 1.5f, 0.0f, 1.0f};
    EXPECT_EQ(view->SetAttributeValue(kIFXClearColour, bad), IFX_E_INVALID_VALUE);
    const float good[4] = {0.5f, 0.25f, 0.0f, 1.0f};
    EXPECT_EQ(view->SetAttributeValue(kIFXClearColour, good), IFX_OK);
    EXPECT_EQ(view->GetAttributeValue(kIFXClearColour, colour), IFX_OK);
    EXPECT_EQ(colour[1], 0.25f);

    EXPECT_EQ(view->SetNearClip(0.001f), IFX_E_INVALID_VALUE);
    // A rejected value must leave the earlier one in place.
    EXPECT_EQ(view->GetNearClip(), 1.0f);
    EXPECT_EQ(view->SetNearClip(5.0f), IFX_OK);
    EXPECT_EQ(view->GetNearClip(), 5.0f);
    EXPECT_EQ(view->SetOrthoHeight(0.0f), IFX_E_INVALID_VALUE);
    view->Release();
}

TEST(W3dView, SizesAndProjection) {
    ViewInterface* view = NewView(nullptr);
    float w = 0, h = 0;
    ASSERT_EQ(view->SetRenderSize(640, 480), IFX_OK);
    EXPECT_EQ(view->GetScreenSize(&w, &h), IFX_OK);
    EXPECT_EQ(w, 640.0f);
    EXPECT_EQ(h, 480.0f);
    ASSERT_EQ(view->SetRenderSize(320, 240), IFX_OK);
    EXPECT_EQ(view->GetScreenSize(&w, &h), IFX_OK);
    // The first render size also set the screen size; the second changes the render size alone, so
    // the two now differ by a factor of two.
    EXPECT_EQ(w, 640.0f);
    EXPECT_EQ(view->GetRenderSize(&w, &h), IFX_OK);
    EXPECT_EQ(w, 320.0f);
    EXPECT_EQ(view->SetRenderSize(0, 240), IFX_E_INVALID_VALUE);
    // The screen centre maps to the view axis and back.
    float v[3];
    ASSERT_EQ(view->ScreenToView(319.5f, 239.5f, v), IFX_OK);
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    // 0.26794919 is the tangent of 15 degrees, half the default field of view, and 240 is half the
    // screen height of 480, so the point lies about 895.7 units down the negative z axis.
    EXPECT_NEAR(v[2], -240.0f / 0.26794919f, 0.01f);
    std::int32_t x = 0, y = 0;
    const float ahead[3] = {0.0f, 0.0f, -10.0f};
    ASSERT_EQ(view->ViewToScreen(ahead, &x, &y), IFX_OK);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    // The view looks down negative z, so a positive z lies behind it.
    const float behind[3] = {0.0f, 0.0f, 0.5f};
    EXPECT_EQ(view->ViewToScreen(behind, &x, &y), IFX_E_VIEW_OUTSIDE);

    EXPECT_EQ(view->SetFieldOfView(0.0f), IFX_OK);
    // At an angle of 0 the distance grows without bound, and the largest float stands in for
    // infinity.
    EXPECT_EQ(view->GetProjectionDistance(), FLT_MAX);
    EXPECT_EQ(view->SetFieldOfView(180.5f), IFX_E_INVALID_VALUE);
    view->Release();
}

TEST(W3dView, FogDensity) {
    ViewInterface* view = NewView(nullptr);
    // With the far distance at 100, mode 1 expects ln(100) / 100 and mode 2 expects sqrt(ln(100))
    // / 100. These are the densities at which exponential and squared exponential fog let 1
    // percent through at that distance.
    const struct {
        std::uint32_t mode;
        float density;
    } cases[] = {{1, 0.046051703f}, {2, 0.02145966f}, {0, 1.0f}};
    for (const auto& c : cases) {
        view->SetFogMode(c.mode);
        ASSERT_EQ(view->SetFogFar(100.0f), IFX_OK);
        float d = 0;
        EXPECT_EQ(view->GetFogDensity(&d), IFX_OK);
        EXPECT_FLOAT_EQ(d, c.density) << c.mode;
    }
    view->Release();
}

TEST(W3dView, SharedLayerMaterialAndLinks) {
    SceneGraphInterface* graph = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXSceneGraph, IID_SceneGraphInterface, &graph), IFX_OK);
    ASSERT_EQ(graph->BindCoreServices(nullptr), IFX_OK);
    ViewInterface* a = NewView(graph);
    ViewInterface* b = NewView(graph);
    ViewInterface* c = NewView(graph);
    PaletteInterface* materials = nullptr;
    ASSERT_EQ(graph->GetPalette(kIFXMaterialPalette, &materials), IFX_OK);
    std::uint32_t count = 0, id = 0;
    materials->GetCount(&count);
    EXPECT_EQ(count, 2u); // the default and one shared layer material
    EXPECT_EQ(materials->FindText("Default Layer Material", &id), IFX_OK);
    EXPECT_EQ(id, 1u);

    // a -> b -> c, then c -> a would close a cycle: the chain opens at b.
    ASSERT_EQ(a->SetLinkedView(b), IFX_OK);
    ASSERT_EQ(b->SetLinkedView(c), IFX_OK);
    ASSERT_EQ(c->SetLinkedView(a), IFX_OK);
    ViewInterface* linked = nullptr;
    // The chain now runs c -> a -> b. GetLinkedView hands out a reference, hence the release after
    // each view it finds.
    c->GetLinkedView(&linked);
    EXPECT_EQ(linked, a);
    IFXRelease(linked);
    b->GetLinkedView(&linked);
    EXPECT_EQ(linked, nullptr);
    a->GetLinkedView(&linked);
    EXPECT_EQ(linked, b);
    IFXRelease(linked);

    // The linked chain shares the pixel scale of the view that sizes itself.
    ASSERT_EQ(c->SetRenderSize(640, 480), IFX_OK);
    ASSERT_EQ(c->SetRenderSize(320, 480), IFX_OK);
    // c went from 640 to 320 pixels wide, and the resulting 320 / 640 = 0.5 has to reach a through
    // the link.
    EXPECT_FLOAT_EQ(a->GetHorizontalScale(), 0.5f);

    // A root node that goes is forgotten.
    NodeInterface* root = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXGroup, IID_NodeInterface, &root), IFX_OK);
    ASSERT_EQ(a->SetRootNode(root), IFX_OK);
    NodeInterface* got = nullptr;
    a->GetRootNode(&got);
    EXPECT_EQ(got, root);
    // This gives up the reference from creation. The node goes only if the view holds none, and
    // the pointer from GetRootNode is not released because it carries none.
    root->Release();
    a->GetRootNode(&got);
    EXPECT_EQ(got, nullptr);
    // So is a linked view.
    b->Release();
    // The test has just given up b, so a link must not keep its target alive. That is also why b
    // is missing from the releases at the end.
    a->GetLinkedView(&linked);
    EXPECT_EQ(linked, nullptr);
    materials->Release();
    a->Release();
    c->Release();
    graph->Release();
}

} // namespace
