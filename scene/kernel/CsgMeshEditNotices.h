// The notices every mesh-editing action sends, in their fixed order.
#pragma once

#include "foundation/core/CqvCollection.h"

#include <cstdint>
#include <set>

class CsgKernel;
class CsgMesh;

namespace CsgMeshEditNotices {

// Property panels, the selected mesh's face count, the scene as shown.
void SendEdit(CsgKernel* kernel);
// The same with an update naming the edited meshes between the first two.
void SendUndo(CsgKernel* kernel, const std::set<std::int32_t>& meshIds);
void SendUndo(CsgKernel* kernel, CsgMesh* mesh);
// After a Do that ran again: the update naming the mesh.
void SendRedo(CsgMesh* mesh);
// The update alone.
void PublishUpdate(const std::set<std::int32_t>& ids);

} // namespace CsgMeshEditNotices
