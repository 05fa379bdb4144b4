// One reprojection residual node per observation of chosen features in
// chosen shots, handed to a function object, and the mean residual length.
#pragma once

#include "calibration/engine/CqvMapMapFuncObject.h"
#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/residuals/CqvObservationTable.h"

#include <set>

// For every initialised point of features, fewest observing shots first (then
// ascending id), and every initialised shot of shots that observes it, in
// ascending shot id: a residual over the shot, a node reading the observation
// from the table, and the point. The residual holds a reference on itself that
// the function object takes over.
void ForEachObservation(const CqvObservationTable& table, CqvENodeCompositeMap& shotComposite,
                        CqvENodeCompositeMap& featureComposite, const std::set<int>& shots,
                        const std::set<int>& features, CqvMapMapFuncObject<int, int, CqvENode*>& function);

// The mean length of those residuals; -1 when there is none.
double MeanResidual(const CqvObservationTable& table, CqvENodeCompositeMap& shotComposite,
                    CqvENodeCompositeMap& featureComposite, const std::set<int>& shots,
                    const std::set<int>& features);
