/*
 * Checks, without drawing, the values that display materials and texture extraction options start
 * with, and that their setters and copies carry values through. The defaults run from a table:
 * each row makes one material, reads its colours and sizes through its own functions, and compares
 * them by position with the expected lists. Colours go in as packed integers and come out as three
 * bytes, blue first, so Read turns them round for every comparison.
 */
#include "scene/drawing/CsgCameraMaterial.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/drawing/CsgFaceNormalsMaterial.h"
#include "scene/drawing/CsgGuidingLinesMaterial.h"
#include "scene/drawing/CsgLocatorMaterial.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "scene/kernel/CsgTextureExtractionOptions.h"
#include "scene/drawing/CsgToolMaterial.h"
#include "scene/drawing/CsgWireframeMaterial.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rgb = std::array<int, 3>;

// A colour getter's bytes (blue, green, red) read back as red, green, blue.
template <class M> Rgb Read(const M& m, void (M::*get)(unsigned char[3]) const) {
    // The starting bytes would read back as (3, 2, 1), which no test expects, so a getter that
    // writes nothing is noticed.
    unsigned char c[3] = {1, 2, 3};
    (m.*get)(c);
    return {c[2], c[1], c[0]};
}

// The name only labels a failure message. Two lists are matched by position, so swapped entries
// show up as wrong colours, not as wrong names.
struct NamedColor {
    const char* what;
    Rgb rgb;
};

// One row of the defaults table. The pointer from make is owned by whoever calls it, and both
// reading functions must cast to the class that make creates.
struct DisplayCase {
    const char* entityName;
    std::function<CsgMaterial*()> make;
    bool defaultActive;
    bool drawsUsers;
    // Own colours and sizes, read from the material made.
    std::function<std::vector<NamedColor>(CsgMaterial*)> colors;
    std::vector<NamedColor> expectedColors;
    std::function<std::vector<float>(CsgMaterial*)> sizes;
    std::vector<float> expectedSizes;
};

// Gives null for another class, and the rows use the result without a check, so a mismatched row
// would crash instead of failing an expectation.
template <class M> M* As(CsgMaterial* m) {
    return dynamic_cast<M*>(m);
}

} // namespace

TEST(DisplayMaterials, Defaults) {
    // For materials with no colours or sizes of their own to read; the expected lists are then
    // empty too.
    const auto none = [](CsgMaterial*) { return std::vector<NamedColor>{}; };
    const auto noSizes = [](CsgMaterial*) { return std::vector<float>{}; };
    const DisplayCase cases[] = {
        {"Manipulator Material",
         [] { return new CsgManipulatorMaterial; },
         true,
         true,
         [](CsgMaterial* m) {
             auto* x = As<CsgManipulatorMaterial>(m);
             using X = CsgManipulatorMaterial;
             // Must keep the same order as the expected list that follows.
             return std::vector<NamedColor>{{"x", Read(*x, &X::GetXAxisColor)},
                                            {"y", Read(*x, &X::GetYAxisColor)},
                                            {"z", Read(*x, &X::GetZAxisColor)},
                                            {"multi", Read(*x, &X::GetMultiAxisColor)},
                                            {"alternate", Read(*x, &X::GetAlternateColor)},
                                            {"highlight", Read(*x, &X::GetHighlightColor)},
                                            {"grey", Read(*x, &X::GetGreyColor)}};
         },
         {{"x", {255, 0, 0}},
          {"y", {0, 255, 0}},
          {"z", {0, 0, 255}},
          {"multi", {0, 255, 255}},
          {"alternate", {255, 50, 0}},
          {"highlight", {255, 255, 0}},
          {"grey", {150, 150, 150}}},
         [](CsgMaterial* m) {
             // Line width, thin line width, point size: plain floats carry no label, so only their
             // order ties them to the expected values.
             auto* x = As<CsgManipulatorMaterial>(m);
             return std::vector<float>{x->GetLineWidth(), x->GetThinLineWidth(), x->GetPointSize()};
         },
         {1.7f, 1.0f, 2.0f}},
        {"Face Normals Material",
         [] { return new CsgFaceNormalsMaterial; },
         false,
         true,
         [](CsgMaterial* m) {
             // Read deduces its class from both the object and the getter, so the two must agree.
             // A getter inherited from a base class would not compile in this form.
             return std::vector<NamedColor>{
                 {"colour", Read(*As<CsgFaceNormalsMaterial>(m), &CsgFaceNormalsMaterial::GetColor)}};
         },
         {{"colour", {0, 200, 0}}},
         [](CsgMaterial* m) {
             // Point size comes first in this row, unlike the manipulator's, so 5 is the point and
             // 2 the line.
             auto* x = As<CsgFaceNormalsMaterial>(m);
             return std::vector<float>{x->GetPointSize(), x->GetLineWidth()};
         },
         {5.0f, 2.0f}},
        {"Guiding Lines Material",
         [] { return new CsgGuidingLinesMaterial; },
         false,
         true,
         [](CsgMaterial* m) {
             return std::vector<NamedColor>{
                 {"colour", Read(*As<CsgGuidingLinesMaterial>(m), &CsgGuidingLinesMaterial::GetColor)}};
         },
         {{"colour", {0, 0, 255}}},
         noSizes,
         {}},
        {"Tool Material",
         [] { return new CsgToolMaterial; },
         false,
         true,
         [](CsgMaterial* m) {
             return std::vector<NamedColor>{
                 {"colour", Read(*As<CsgToolMaterial>(m), &CsgToolMaterial::GetColor)}};
         },
         {{"colour", {0, 0, 255}}},
         noSizes,
         {}},
        {"Camera Material",
         [] { return new CsgCameraMaterial; },
         false,
         true,
         [](CsgMaterial* m) {
             return std::vector<NamedColor>{
                 {"colour", Read(*As<CsgCameraMaterial>(m), &CsgCameraMaterial::GetColor)}};
         },
         {{"colour", {255, 0, 0}}},
         [](CsgMaterial* m) { return std::vector<float>{As<CsgCameraMaterial>(m)->GetLineWidth()}; },
         {2.0f}},
        {"Locator Material",
         [] { return new CsgLocatorMaterial; },
         false,
         true,
         [](CsgMaterial* m) {
             auto* x = As<CsgLocatorMaterial>(m);
             // The two colours differ, so a getter that returned the other's value would be
             // caught.
             return std::vector<NamedColor>{{"colour", Read(*x, &CsgLocatorMaterial::GetColor)},
                                            {"marker", Read(*x, &CsgLocatorMaterial::GetMarkerColor)}};
         },
         {{"colour", {128, 128, 255}}, {"marker", {0, 0, 128}}},
         [](CsgMaterial* m) { return std::vector<float>{As<CsgLocatorMaterial>(m)->GetPointSize()}; },
         {3.0f}},
        {"Wireframe Material", [] { return new CsgWireframeMaterial; }, true, false, none, {}, noSizes, {}},
        {"Selection Material", [] { return new CsgSelectionMaterial; }, true, false, none, {}, noSizes, {}},
        {"Default Material", [] { return new CsgDefaultMaterial; }, true, true, none, {}, noSizes, {}},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.entityName);
        // Takes over the material from make, so that it is deleted even when an assertion leaves
        // the test early.
        std::unique_ptr<CsgMaterial> m(c.make());
        EXPECT_EQ(m->GetName(), c.entityName);
        EXPECT_EQ(m->IsDefaultActive(), c.defaultActive);
        // Nothing has been added as a user yet, so the material's state must equal its default.
        EXPECT_EQ(m->IsActive(), c.defaultActive);
        EXPECT_EQ(m->DrawsUsers(), c.drawsUsers);
        const std::vector<NamedColor> colors = c.colors(m.get());
        // Has to hold before the loop indexes both lists. On failure it ends the whole test, so
        // later rows are not tried.
        ASSERT_EQ(colors.size(), c.expectedColors.size());
        for (std::size_t i = 0; i < colors.size(); ++i)
            EXPECT_EQ(colors[i].rgb, c.expectedColors[i].rgb) << c.expectedColors[i].what;
        // Vectors of floats compare exactly, with no tolerance, so the table must hold the very
        // same float values as the classes.
        EXPECT_EQ(c.sizes(m.get()), c.expectedSizes);
        // A material with users is active; clearing them gives the default back.
        CqvEntity user;
        // This matters for the rows that are inactive by default, such as the tool material: one
        // user turns them on.
        m->AddUser(&user);
        EXPECT_TRUE(m->IsActive());
        // Also needed for lifetime: user is declared after m and destroyed before it, so the
        // material would be left listing an entity that is gone.
        m->ClearUsers();
        EXPECT_EQ(m->IsActive(), c.defaultActive);
    }
}

TEST(DisplayMaterials, ColourSetters) {
    // Packed colours: blue in the low byte, the top byte ignored.
    const std::uint32_t packed = 0x7FFF8000u; // red 255, green 128, blue 0
    // From 0x7FFF8000 the 7F is dropped, FF gives red 255, 80 gives green 128 and 00 gives blue 0.
    // All three differ, so a swapped channel cannot pass.
    const Rgb expected{255, 128, 0};

    CsgToolMaterial tool;
    tool.SetColor(packed);
    EXPECT_EQ(Read(tool, &CsgToolMaterial::GetColor), expected);
    CsgGuidingLinesMaterial lines;
    lines.SetColor(packed);
    EXPECT_EQ(Read(lines, &CsgGuidingLinesMaterial::GetColor), expected);
    CsgCameraMaterial camera;
    camera.SetColor(packed);
    EXPECT_EQ(Read(camera, &CsgCameraMaterial::GetColor), expected);
    CsgFaceNormalsMaterial normals;
    normals.SetColor(packed);
    EXPECT_EQ(Read(normals, &CsgFaceNormalsMaterial::GetColor), expected);
    CsgLocatorMaterial locator;
    locator.SetColor(packed);
    // Set after the main colour, which is read back below and must still be the first value.
    locator.SetMarkerColor(0x010203);
    EXPECT_EQ(Read(locator, &CsgLocatorMaterial::GetColor), expected);
    EXPECT_EQ(Read(locator, &CsgLocatorMaterial::GetMarkerColor), (Rgb{1, 2, 3}));

    using X = CsgManipulatorMaterial;
    CsgManipulatorMaterial manip;
    // Each setter is paired with the getter that should see its value. The alternate and grey
    // colours are left out and checked at the end instead.
    const struct {
        void (X::*set)(std::uint32_t);
        void (X::*get)(unsigned char[3]) const;
    } setters[] = {{&X::SetXAxisColor, &X::GetXAxisColor},
                   {&X::SetYAxisColor, &X::GetYAxisColor},
                   {&X::SetZAxisColor, &X::GetZAxisColor},
                   {&X::SetMultiAxisColor, &X::GetMultiAxisColor},
                   {&X::SetHighlightColor, &X::GetHighlightColor}};
    // Starts at (16, 32, 48), and each round adds one to every channel, so the next setter gets
    // (17, 33, 49). With no value used twice, a setter that wrote to another axis would leave its
    // own getter wrong.
    std::uint32_t value = 0x102030;
    for (const auto& s : setters) {
        (manip.*s.set)(value);
        // The red shift needs no mask because the top byte stays zero throughout the loop.
        EXPECT_EQ(Read(manip, s.get),
                  (Rgb{static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 0xFF),
                       static_cast<int>(value & 0xFF)}));
        value += 0x010101;
    }
    // The other colours are not touched by those setters.
    EXPECT_EQ(Read(manip, &X::GetAlternateColor), (Rgb{255, 50, 0}));
    EXPECT_EQ(Read(manip, &X::GetGreyColor), (Rgb{150, 150, 150}));
}

TEST(DisplayMaterials, ManipulatorLinesAndStipples) {
    CsgManipulatorMaterial manip;
    // Turning thin lines off doubles the width, 2 * 1.7 = 3.4, and turning them on gives back the
    // default. The separate thin line width stays at 1.
    manip.SetThinLines(false);
    EXPECT_FLOAT_EQ(manip.GetLineWidth(), 3.4f);
    manip.SetThinLines(true);
    EXPECT_FLOAT_EQ(manip.GetLineWidth(), 1.7f);
    EXPECT_FLOAT_EQ(manip.GetThinLineWidth(), 1.0f);

    // GL reads the pattern from the lowest bit, so this is four pixels on, four off, repeated.
    EXPECT_EQ(manip.GetLineStipple(), 0x0F0F);
    // A GL polygon stipple is 32 rows of 32 bits, 4 bytes to a row and 128 in all. Alternating AA
    // and 55 shifts every other row by one pixel and makes a checkerboard.
    const unsigned char* stipple = manip.GetPolygonStipple();
    for (int row = 0; row < 32; ++row)
        for (int b = 0; b < 4; ++b)
            ASSERT_EQ(stipple[row * 4 + b], row % 2 == 0 ? 0xAA : 0x55) << "row " << row;
}

TEST(TextureExtractionOptions, DefaultsAndCopies) {
    const CsgTextureExtractionOptions fresh;
    EXPECT_TRUE(fresh.m_useUnfold);
    EXPECT_FALSE(fresh.m_useHiddenObjectsForVisibility);
    EXPECT_FALSE(fresh.m_keepFormerSettingsForAllMaterials);
    EXPECT_EQ(fresh.m_shotSelection, 0);
    EXPECT_EQ(fresh.m_textureSizeMode, 1);
    EXPECT_EQ(fresh.m_customSquareSide, 100);

    // All six fields checked above get a value other than their default, so a copy that missed one
    // would still show the default. A new field needs adding to all three lists.
    CsgTextureExtractionOptions changed;
    changed.m_useUnfold = false;
    changed.m_useHiddenObjectsForVisibility = true;
    changed.m_keepFormerSettingsForAllMaterials = true;
    changed.m_shotSelection = 1;
    changed.m_textureSizeMode = 2;
    changed.m_customSquareSide = 512;
    CsgTextureExtractionOptions copy(changed);
    // Constructed first and assigned afterwards, because an initialiser on the declaration would
    // call the copy constructor again and leave assignment untested.
    CsgTextureExtractionOptions assigned;
    assigned = changed;
    for (const CsgTextureExtractionOptions* o : {&copy, &assigned}) {
        EXPECT_FALSE(o->m_useUnfold);
        EXPECT_TRUE(o->m_useHiddenObjectsForVisibility);
        EXPECT_TRUE(o->m_keepFormerSettingsForAllMaterials);
        EXPECT_EQ(o->m_shotSelection, 1);
        EXPECT_EQ(o->m_textureSizeMode, 2);
        EXPECT_EQ(o->m_customSquareSide, 512);
    }
}
