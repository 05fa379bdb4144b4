// The command sweep on the modelled document in the three component modes:
// three sweeps, left to the slow tests.
#include "CommandSweepSupport.h"

using namespace sweeptest;

namespace {

// The modelled document in the component modes (faces, edges, vertices),
// faces of two meshes selected.
TEST_F(CommandSweep, ModelledDocumentInComponentModes) {
    CsgMesh* big = AddBox(Kernel(), Vect(0, 0, 0), 1.0);
    CsgMesh* small = AddBox(Kernel(), Vect(4, 0, 0), 0.5);
    AddBox(Kernel(), Vect(0, 4, 1), 0.75);
    const std::pair<int, const char*> modes[] = {{CsgScene::kFaceMode, "modelled, faces mode"},
                                                 {2, "modelled, edges mode"},
                                                 {1, "modelled, vertices mode"}};
    for (const auto& [mode, name] : modes) {
        Fixture start;
        start.step = 4;
        start.mode = mode;
        start.selected = {big->GetId(), small->GetId()};
        start.faces[big] = {0, 1};
        start.faces[small] = {2};
        Sweep(name, start);
    }
}

} // namespace
