// Sums the lengths of the residual nodes it is handed and counts them, then
// lets go of each node.
#pragma once

#include "calibration/engine/CqvMapMapFuncObject.h"
#include "calibration/graph/nodes/CqvENode.h"

class CqvMapMapCumulateResidual : public CqvMapMapFuncObject<int, int, CqvENode*> {
public:
    // count and sum belong to the caller.
    CqvMapMapCumulateResidual(int* count, double* sum) : m_count(count), m_sum(sum) {}

    // Evaluates the node, adds 1 and its length when it holds values, then
    // releases the node's reference on itself. Answers the count.
    int Apply(const int& feature, const int& shot, CqvENode* const& node) override;

private:
    int* m_count;
    double* m_sum;
};
