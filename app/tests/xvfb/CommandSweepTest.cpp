// The command sweep on an empty document and on a modelled one (a few meshes,
// two of them selected, faces of one selected); the calibrated document with
// textures takes longer and is swept by the slow tests.
#include "CommandSweepSupport.h"

using namespace sweeptest;

namespace {

TEST_F(CommandSweep, EmptyDocument) {
    Fixture start;
    Sweep("empty", start);
}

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
