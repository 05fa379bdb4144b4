// The reference frame of the solution: known points, the user coordinate
// system, or an automatic frame chosen from the features.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/graph/nodes/CqvCoordAxis.h"

#include <algorithm>
#include <utility>
#include <vector>

// Places the solution in a frame and notes the outcome in m_axesApplied and m_alignedToPoints; a
// code of zero means no failure. Known points are tried strictly, then without the strict flag,
// and the user's axes and scale get their turn only when both attempts fail. A fit to known points
// leaves applied false, because that output reports user axes alone. The scale is tried even after
// the axes failed, so the two statuses have to be read separately. ApplyDefaultFrame stands
// outside this chain: it picks features of the solution itself and writes its choice back to the
// coordinate system.
void CqvCalibDriver::ApplyReferenceFrame(int& status, int& coordSystemStatus, bool& applied) {
    applied = false;
    status = AlignToKnownPoints(true);
    if (status == 0) {
        coordSystemStatus = 0;
        return;
    }
    status = AlignToKnownPoints(false);
    if (status == 0) {
        coordSystemStatus = 0;
        return;
    }
    if (m_itf && m_itf->GetCoordSystem()) {
        status = ApplyUserAxes();
        coordSystemStatus = ApplyUserScale();
        // Only axes that were really applied count.
        applied = status == 0;
    }
}

// Fits the solved features to their known positions by one similarity transform and moves the
// solution by it. Code 15 means that no fit could be made and nothing was moved; any other
// non-zero code comes from ApplyTransform. Both frame flags are raised only after the move
// succeeded.
int CqvCalibDriver::AlignToKnownPoints(bool strict) {
    if (!m_itf)
        return 15;
    std::map<int, CqvVect3<double>> known;
    m_itf->GetKnownPoints(known, strict);
    // Asked twice a pass while shots are added: without known points there
    // is nothing to walk the features for.
    if (known.empty())
        return 15;
    std::set<int> features;
    CollectInitializedFeatureIds(features);
    m_itf->RemoveExcludedPoints(features, 0, 0);
    // The two lists run in parallel: entry i of both belongs to the same feature, so a feature
    // lacking either position is left out of both.
    std::vector<CqvVect3<double>> computed, target;
    for (int id : features) {
        const auto found = known.find(id);
        double p[3];
        if (found == known.end() || GetFeaturePoint(id, p) != 0)
            continue;
        computed.emplace_back(p[0], p[1], p[2]);
        target.push_back(found->second);
    }
    double t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (computed.empty() || !EstimateSimilarityTransform(computed, target, t))
        return 15;
    CqvMthMatrix m(4, 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.At(r, c) = t[4 * r + c];
    const int code = ApplyTransform(m);
    if (code == 0) {
        m_alignedToPoints = true;
        m_axesApplied = true;
    }
    return code;
}

// Zero also comes back when there is no coordinate system, and then m_axesApplied stays as it was.
// A caller that needs to know whether axes were set must check for the system first, as
// ApplyReferenceFrame does.
int CqvCalibDriver::ApplyUserAxes() {
    CqvCoordSystem_Itf* system = m_itf ? m_itf->GetCoordSystem() : nullptr;
    if (!system)
        return 0;
    const int code =
        ApplyCoordinateSystem(system->GetOrigin(), system->GetFirstAxis(), system->GetSecondAxis());
    if (code == 0)
        m_axesApplied = true;
    return code;
}

// Raises m_alignedToPoints without any known point being involved: the flag also stands for a
// solution that has a scale, which ApplyPointRelation asks for before it accepts a non-zero value.
int CqvCalibDriver::ApplyUserScale() {
    CqvCoordSystem_Itf* system = m_itf ? m_itf->GetCoordSystem() : nullptr;
    if (!system)
        return 0;
    int first = -1, second = -1;
    system->GetScalePoints(first, second);
    double scale = 1.0;
    const int code = ApplyScaleFromDistance(first, second, system->GetScaleDistance(), scale);
    if (code == 0)
        m_alignedToPoints = true;
    return code;
}

int CqvCalibDriver::ApplyDefaultFrame(double scale, bool) {
    std::map<int, CqvVect3<double>> positions;
    CollectFeaturePositions(positions);
    const std::size_t n = positions.size();
    if (n < 3)
        return 12;
    std::vector<double> xs, ys, zs;
    for (const auto& [id, p] : positions) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        zs.push_back(p.z);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    std::sort(zs.begin(), zs.end());
    // Taken per coordinate, so a few stray features hardly shift it and it need not coincide with
    // a feature. With an even count the upper middle is used: index 2 of 4.
    const CqvVect3<double> median(xs[n / 2], ys[n / 2], zs[n / 2]);

    std::vector<std::pair<double, int>> order;
    for (const auto& [id, p] : positions) {
        const CqvVect3<double> d = p - median;
        order.emplace_back(d.Dot(d), id);
    }
    // Features at equal distance keep the ascending id order of the map, which makes the choice of
    // j and k repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const int j = order.front().second;
    // The feature at the middle distance avoids both a very short base and the outliers at the far
    // end. With n at least 3 the index is at least 1, so k differs from j.
    const int k = order[n / 2].second;
    const CqvVect3<double>& pj = positions[j];
    const CqvVect3<double>& pk = positions[k];
    int nId = j;
    double best = 0.0;
    for (const auto& [id, p] : positions) {
        if (id == j || id == k)
            continue;
        const double v = pk.Dot(p - pj);
        if (v > best) {
            best = v;
            nId = id;
        }
    }
    if (nId == j)
        return 12;

    CqvCoordAxis xAxis, yAxis;
    xAxis.m_kind = 0;
    xAxis.m_axis = 0;
    xAxis.m_pointIds = {k, -1, -1};
    yAxis.m_kind = 0;
    yAxis.m_axis = 1;
    yAxis.m_pointIds = {nId, -1, -1};
    double applied = 1.0;
    // The distance of J and K survives the rigid frame change: a scale that
    // cannot be formed is found before anything moves.
    if (ScaleFromDistance(j, k, scale, applied) != 0)
        return 12;
    if (ApplyCoordinateSystem(j, &xAxis, &yAxis) != 0 || ApplyScaleFromDistance(j, k, scale, applied) != 0)
        return 12;

    if (CqvCoordSystem_Itf* system = m_itf ? m_itf->GetCoordSystem() : nullptr) {
        system->SetOrigin(j);
        system->SetScalePoints(j, k);
        system->SetScaleDistance(scale);
        const std::pair<CqvCoordAxis_Itf*, int> axes[2] = {{system->GetFirstAxis(), k},
                                                           {system->GetSecondAxis(), nId}};
        for (int i = 0; i < 2; ++i) {
            CqvCoordAxis_Itf* axis = axes[i].first;
            if (!axis)
                continue;
            axis->SetKind(0);
            axis->SetAxis(i);
            std::vector<int> ids;
            axis->GetPointIds(ids);
            // Only the first id is replaced; further ids the axis already lists are kept, and an
            // axis without ids gets room for one.
            if (ids.empty())
                ids.resize(1);
            ids[0] = axes[i].second;
            axis->SetPointIds(ids);
        }
    }
    return 0;
}
