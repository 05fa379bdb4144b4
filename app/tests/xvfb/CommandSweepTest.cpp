// The command sweep on an empty document, a modelled one in objects mode, and
// a calibrated document with textures: three calibrated shots, six locators
// with a marker in each shot, a planar constraint, a world space, and a box
// whose textures were extracted from the shots; the box, one of its materials
// and a locator selected. The component modes are swept by the slow tests.
#include "CommandSweepSupport.h"

using namespace sweeptest;

namespace {

TEST_F(CommandSweep, EmptyDocument) {
    Fixture start;
    Sweep("empty", start);
}

TEST_F(CommandSweep, CalibratedTexturedDocument) {
    ASSERT_NO_FATAL_FAILURE(AddShots());
    CsgMesh* box = AddBox(Kernel(), Vect(0, 0, 0), 1.0);
    // Locators at the box's corners with a marker in every shot.
    const Vect corners[6] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}};
    std::vector<std::int32_t> locators;
    for (int j = 0; j < 6; ++j) {
        locators.push_back(Kernel().AddLocator(corners[j]));
        for (std::size_t i = 0; i < shots.size(); ++i)
            Kernel().AddMarker(CqvVect2<double>(100.0 + 20.0 * j + 5.0 * i, 80.0 + 10.0 * j), shots[i],
                               locators.back());
    }
    auto* planar = new CqvPointConstraint(CqvPointConstraint::kSharedCoordinate);
    planar->SetName(CqvString("Floor"));
    planar->SetAxis(3, -1.0);
    planar->AddLocatorId(locators[0]);
    planar->AddLocatorId(locators[1]);
    ASSERT_NE(Kernel().AddGeometricConstraint(planar), -1);
    auto* space = new CsgWorldSpace;
    space->m_origin = locators[3];
    space->m_firstAxisPoints[0] = locators[3];
    space->m_firstAxisPoints[1] = locators[4];
    space->m_firstAxisDirection = 1;
    space->m_secondAxisPoints[0] = locators[3];
    space->m_secondAxisPoints[1] = locators[5];
    space->m_secondAxisDirection = 2;
    Kernel().InsertEntity(space, false, false, -1);
    Kernel().CsgKernel::SetWorldSpace(space);

    // The box's textures extracted from the shots, every shot taken.
    Scene().SetSelectionMode(CsgScene::kObjectMode);
    Scene().SelectEntity(box, true);
    questions.pass = Pass::kAccept;
    answerer->Reset(Pass::kAccept);
    Frame().ExtractTexture();
    std::vector<std::int32_t> materials;
    CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()) != nullptr)
            materials.push_back(it.GetCurrent()->GetId());
    ASSERT_FALSE(materials.empty()) << "no texture was extracted";
    // Saved once, as a user would: the textures have their files.
    ASSERT_TRUE(Doc().DoSave(CqvString((home + "/calibrated.qvi").c_str())));

    Fixture start;
    start.step = 5;
    start.selected = {box->GetId(), materials.front(), locators[0]};
    start.faces[box] = {0, 2};
    Sweep("calibrated", start);
}

// A few meshes, two of them selected, faces of one selected.
TEST_F(CommandSweep, ModelledDocument) {
    CsgMesh* big = AddBox(Kernel(), Vect(0, 0, 0), 1.0);
    CsgMesh* small = AddBox(Kernel(), Vect(4, 0, 0), 0.5);
    AddBox(Kernel(), Vect(0, 4, 1), 0.75);
    Fixture start;
    start.step = 4;
    start.selected = {big->GetId(), small->GetId()};
    start.faces[big] = {0, 1};
    Sweep("modelled", start);
}

} // namespace
