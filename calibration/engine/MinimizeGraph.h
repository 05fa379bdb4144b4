// Sets up and runs one least-squares problem over the engine's graph: the
// reprojection residuals of the chosen shots and features (and the right-
// angle relations of the driver interface), the free leaves of the chosen
// free shots and features as parameters.
#pragma once

#include <set>

class CqvCalibEngine;
class CqvCalibDriver_Itf;
class CqvEMinimizer;

// Fills the minimiser's residuals (each holding a reference on itself) and
// parameters and the column tables. With heldFeatureShots, the residual
// features that are not free are observed in those shots only.
void BuildMinimizationProblem(CqvEMinimizer& minimizer, CqvCalibEngine& engine, CqvCalibDriver_Itf* driver,
                              const std::set<int>& residualShots, const std::set<int>& residualFeatures,
                              const std::set<int>& freeShots, const std::set<int>& freeFeatures,
                              const std::set<int>* heldFeatureShots = nullptr);
// Lets go of the residuals' self-references and empties both lists.
void ReleaseMinimizationProblem(CqvEMinimizer& minimizer);

// Answers CqvEMinimizer::Run's code. driver (for point relations) may be
// null. Weighted: reprojection rows weighted by exp(-|e| / 3 px).
int MinimizeGraph(CqvCalibEngine& engine, CqvCalibDriver_Itf* driver, const std::set<int>& residualShots,
                  const std::set<int>& residualFeatures, const std::set<int>& freeShots,
                  const std::set<int>& freeFeatures, double tolerance, bool weighted,
                  const std::set<int>* heldFeatureShots = nullptr);
