// libFuzzer target over the mesh element's import (and the export and import
// that follow): build with -DTF_FUZZ=ON, run
//   build-fuzz/fuzz/scene_mesh_qvml_fuzz <new corpus> scene/tests/data/mesh-seeds
#include "scene/fuzz/SceneFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (sceneFuzzMeshElements(data, size) == kSceneFuzzBroken)
        __builtin_trap();
    return 0;
}
