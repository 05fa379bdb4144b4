// libFuzzer target over the OBJ triangle reader and the mesh built from it:
//   build-fuzz/fuzz/scene_obj_triangle_fuzz <new corpus> scene/tests/data/obj-seeds
#include "scene/fuzz/SceneFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (sceneFuzzObjTriangles(data, size) == kSceneFuzzBroken)
        __builtin_trap();
    return 0;
}
