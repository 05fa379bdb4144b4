// Helpers the engine uses to assemble and walk shot nodes.
#pragma once

#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/residuals/CqvENode_s.h"
#include "calibration/graph/residuals/CqvMapFuncObject.h"
#include "calibration/graph/residuals/CqvNodeShot.h"

#include <set>

// The six parameter sons of a shot in their typed forms (null where a son
// has another type). False when the node is not a shot or any son is not
// of its type.
bool GetShotParameterNodes(CqvENode* node, CqvENodeGeneral3Rotation*& rotation,
                           CqvENode_s<CqvVect3<double>, CqvVect3<double>>*& center,
                           CqvENode_s<CqvVect2<double>, CqvVect2<double>>*& principalPoint,
                           CqvENodeLeaf<double>*& aspect, CqvENodeLeaf<double>*& focal,
                           CqvENodeLeaf<double>*& distortion);

// Son 1 of the target becomes the rotation of the shot of the key when the
// map holds one there, else a new rotation node (kind, relative) with the
// name.
bool ShareShotRotation(CqvENodeCamera* target, const CqvENodeCompositeMap* shots, int key, const char* name,
                       int kind, bool relative);

// Applies the function object to the shot of every id, in ascending order;
// ids without a shot are skipped. True when at least one call answered true.
bool ForEachShot(const CqvENodeCompositeMap* shots, CqvMapFuncObject& function, const std::set<int>& ids);
