// Spline passes over the shots of the engine's shot composite: every camera
// parameter of the key shots is splined over the shot number and written
// into the target shots that a predicate accepts (those without a value).
#pragma once

#include "calibration/engine/CqvNodePredicate.h"
#include "calibration/engine/CqvQuaternionSpline.h"
#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/residuals/CqvMapFuncObject.h"

#include <set>

// Applies the function object to every id of the set, ascending, that the
// composite holds as a shot; true when at least one call answered true.
bool ApplyToShots(CqvENodeCompositeMap* shots, CqvMapFuncObject& function, const std::set<int>& ids);

// Keys of the rotations of the key shots; false when none was added.
bool AddRotationKeys(CqvQuaternionSpline& spline, CqvENodeCompositeMap* shots, const std::set<int>& keys);

// One parameter through its spline: the rotation, or son 0 (centre), son 2
// (principal point), sons 3, 4, 5 (aspect ratio, focal length, distortion).
// True when at least one target was set; the composite is then evaluated.
// Any other son index answers false.
bool SplineShotRotations(CqvENodeCompositeMap* shots, const std::set<int>& keys, const std::set<int>& targets,
                         CqvNodePredicate predicate);
bool SplineShotParameter(CqvENodeCompositeMap* shots, int sonIndex, const std::set<int>& keys,
                         const std::set<int>& targets, CqvNodePredicate predicate);
