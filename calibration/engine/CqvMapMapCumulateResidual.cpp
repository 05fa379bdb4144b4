/*
 * Adds a node's Euclidean length to the caller's sum and one to the caller's count, both only if
 * the node exposes its values as a data array.
 */
#include "calibration/engine/CqvMapMapCumulateResidual.h"

#include "calibration/graph/nodes/CqvEDataArrayInterface.h"

#include <cmath>
#include <vector>

int CqvMapMapCumulateResidual::Apply(const int&, const int&, CqvENode* const& node) {
    if (!node)
        return *m_count;
    node->Evaluate();
    if (const auto* values = dynamic_cast<const CqvEDataArrayInterface*>(node)) {
        std::vector<double> data(static_cast<std::size_t>(values->GetDataSize()));
        values->CopyToArray(data.data(), 0);
        double squares = 0.0;
        for (double v : data)
            squares += v * v;
        ++*m_count;
        *m_sum += std::sqrt(squares);
    }
    // Comes last: the node may not outlive this reference.
    node->RemoveFather(node);
    return *m_count;
}
