/*
 * Picks key shots by walking the shots from a usable start and closing a segment wherever the
 * counts call for it. SelectKeyShots reads the calibration shots, sequence ends and fill settings
 * from the driver, has BuildCellGrid sort the observations into 4 by 4 cells, and lets
 * UpdateCellCounts carry the counts from shot to shot. Observations, shot range and image size are
 * members that must be set before the call. AffineResidual stands apart from this walk and only
 * compares two shots.
 */
#include "calibration/facade/CqvKeyShotSelector.h"

#include "calibration/engine/ImageTransformFit.h"
#include "calibration/facade/CqvCalibDriver_Itf.h"
#include "calibration/facade/CqvCalibProgress.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Shared empty containers let the lookups below return a reference even for a missing shot or
// cell.
const std::map<int, CqvVect2<double>> kNoObservations;
const std::set<int> kNoFeatures;

// Cells per side from an image extent, at least 1 pixel wide.
int CellSize(int extent, int n) {
    // Rounding up keeps the last pixel inside the grid: 1081 pixels in 4 cells give size 271, so
    // pixel 1080 falls in cell 3, where size 270 would give cell 4.
    const double size = std::ceil(static_cast<double>(extent) / n);
    return size >= 1.0 ? static_cast<int>(size) : 1;
}

} // namespace

const std::map<int, CqvVect2<double>>& CqvKeyShotSelector::ObservationsOf(int shot) const {
    if (!m_observations)
        return kNoObservations;
    const auto found = m_observations->find(shot);
    return found == m_observations->end() ? kNoObservations : found->second;
}

const std::set<int>& CqvKeyShotSelector::Cell(int shot, int cell) const {
    const auto s = m_grid.find(shot);
    if (s == m_grid.end())
        return kNoFeatures;
    const auto c = s->second.find(cell);
    return c == s->second.end() ? kNoFeatures : c->second;
}

void CqvKeyShotSelector::BuildCellGrid(int n, int first, int last) {
    m_grid.clear();
    if (n < 1)
        return;
    const int cw = CellSize(m_width, n);
    const int ch = CellSize(m_height, n);
    if (!m_observations || first > last)
        return;
    // Only shots with observations get cells: walk the observations, not
    // the whole range of indices.
    for (auto it = m_observations->lower_bound(first); it != m_observations->end() && it->first <= last;
         ++it) {
        const auto& points = it->second;
        if (points.empty())
            continue;
        std::map<int, std::set<int>>& cells = m_grid[it->first];
        // Empty cells are created too, because SelectKeyShots visits only the cells in the map and
        // must still see one whose features have all left.
        for (int c = 0; c < n * n; ++c)
            cells[c];
        for (const auto& [feature, p] : points) {
            // Cells are numbered row by row. With a 1920 by 1080 image and n = 4, the point (1000,
            // 300) has row 300 / 270 = 1 and column 1000 / 480 = 2, so cell 6.
            int cell = -1;
            if (p.x >= 0.0 && p.y >= 0.0 && p.x < m_width && p.y < m_height)
                cell = n * (static_cast<int>(p.y) / ch) + static_cast<int>(p.x) / cw;
            cells[cell].insert(feature);
        }
    }
}

// Carries one cell's counts from shot i - 1 to shot i. A feature that left the cell lowers
// remaining only if the cell held it at s0, and lowers alive only if shot i does not show it at
// all, so a move between cells leaves alive unchanged. With atStart no changes are counted.
void CqvKeyShotSelector::UpdateCellCounts(int s0, int i, int c, bool atStart, int& remaining, int& alive,
                                          int& changes) {
    const std::set<int>& before = Cell(i - 1, c);
    const std::set<int>& now = Cell(i, c);
    const std::set<int>& start = Cell(s0, c);
    const auto& seen = ObservationsOf(i);
    for (int f : before) {
        if (!now.count(f) && start.count(f)) {
            --remaining;
            if (!atStart)
                ++changes;
        }
        if (!seen.count(f))
            --alive;
    }
    if (!atStart)
        for (int f : now)
            if (!before.count(f))
                ++changes;
}

double CqvKeyShotSelector::AffineResidual(int index, int a, int b) {
    const ImageTransformResidual fit = FitImageTransform(ObservationsOf(a), ObservationsOf(b), 2);
    if (index < 0)
        return fit.fitted ? std::sqrt(fit.sx + fit.sy) : -1.0;
    // The vector becomes exactly index + 1 long: skipped places hold 0.0 and entries beyond index
    // are dropped, so only ascending indices keep every result.
    m_residuals.resize(static_cast<std::size_t>(index) + 1, 0.0);
    m_residuals[static_cast<std::size_t>(index)] = fit.fitted ? std::sqrt(fit.sx + fit.sy) : -1.0;
    return m_residuals[static_cast<std::size_t>(index)];
}

int CqvKeyShotSelector::SelectKeyShots(int minimumCount, float threshold, CqvCalibDriver_Itf* itf) {
    m_keyShots.clear();
    std::set<int> calibration;
    std::set<int> sequenceEnds;
    int spacing = -1, budget = -1;
    if (itf) {
        itf->GetCalibrationShots(calibration);
        spacing = itf->GetRunOption();
        budget = itf->GetShotCount();
        std::vector<int> sequences;
        itf->GetSequenceIds(sequences);
        for (int id : sequences)
            sequenceEnds.insert(itf->GetLastShotIndex(id));
    }
    const int first = m_firstShot;
    const int last = m_lastShot;
    BuildCellGrid(4, first, last);

    auto count = [&](int shot) { return static_cast<int>(ObservationsOf(shot).size()); };
    auto usable = [&](int shot) { return calibration.count(shot) && count(shot) > 3; };
    int g = first;
    while (g < last && !usable(g))
        ++g;
    if (g >= last)
        return 0;

    const float tau = threshold;
    bool found = false;
    // A bound on the shots considered, so that no input can keep the search
    // going round one shot.
    const long long steps = 8LL * (static_cast<long long>(last) - first + 2) + 16;
    while (!found && g <= last) {
        auto l = sequenceEnds.lower_bound(g);
        // Segment k is the open one and s0 its first shot. alive counts surviving features, saved
        // is the last alive that met the minimum (below 1 when there is none yet), and cur - gap
        // is the shot handled before cur.
        std::map<int, std::pair<int, int>> segments{{0, {g, g}}};
        int k = 0;
        int s0 = g;
        int alive = count(g);
        int saved = -1;
        int gap = 1;
        std::map<int, int> changes, remaining;
        bool atStart = false;
        int i = g + 1;
        long long taken = 0;
        for (; i <= last && taken < steps; ++taken) {
            int cur = i;
            CqvCalibProgress progress;
            progress.m_phase = 2;
            progress.m_hasCount = true;
            progress.m_done = cur;
            progress.m_remaining = last - cur;
            progress.m_currentSequence = -1;
            // A false answer cancels the search; key shots found so far stay in m_keyShots.
            if (itf && !itf->ReportProgress(&progress)) {
                CqvCalibProgress end;
                end.m_phase = 0;
                itf->ReportProgress(&end);
                return -1;
            }
            if ((saved < 1 && count(cur) == 0) || !calibration.count(cur)) {
                // Skipped shots widen the gap: after shot 12, skipping 13 and 14 makes gap 3 at
                // shot 15, and 15 - 3 is 12 again.
                ++gap;
                i = cur + 1;
                continue;
            }
            std::set<int> candidates;
            bool strong = false, force = false;
            if (l == sequenceEnds.end() || *l >= cur) {
                atStart = k > 0 && cur - gap == segments[k - 1].second;
                if (alive != -1) {
                    // alive still describes the shot before cur. With a minimum of 20, if shot 29
                    // kept enough and shot 30 leaves 18, then at 31 cur steps back to 30 and the
                    // segment can close at 29.
                    if (alive < minimumCount) {
                        if (saved >= minimumCount)
                            cur -= 1;
                        else if (saved <= 0)
                            cur += 1;
                        saved = -1;
                        force = true;
                    } else if (cur - gap > segments[k].first) {
                        saved = alive;
                    }
                }
            } else {
                ++l;
                force = true;
                cur += 1;
            }
            bool end = false;
            const auto grid = m_grid.find(cur);
            if (grid != m_grid.end()) {
                for (const auto& [c, features] : grid->second) {
                    if (atStart || cur - gap == g) {
                        changes[c] = 0;
                        remaining[c] = static_cast<int>(Cell(cur - gap, c).size());
                    }
                    UpdateCellCounts(s0, cur, c, atStart, remaining[c], alive, changes[c]);
                    // r is the change relative to the features left from the start. If 6 of 10
                    // features left and 1 came in, changes is 7, remaining 4 and r 1.75, which is
                    // strong for tau 0.3 (limit 1.5). An untouched empty cell keeps -1.
                    float r = -1.0f;
                    if (remaining[c] != 0)
                        r = static_cast<float>(changes[c]) / static_cast<float>(remaining[c]);
                    else if (changes[c] != 0)
                        r = static_cast<float>(changes[c]);
                    if (r >= 5.0f * tau) {
                        strong = true;
                        end = end || alive >= minimumCount;
                    } else {
                        if (r >= tau)
                            candidates.insert(c);
                        end = end || (strong && alive >= minimumCount);
                    }
                    // A strong cell or 8 cells reaching tau end the segment only while enough
                    // features survive; a forced end skips that test.
                    end = end || force || (candidates.size() >= 8 && alive >= minimumCount);
                    if (end)
                        break;
                }
            }
            if (!end) {
                gap = 1;
                i = cur + 1;
                continue;
            }
            found = true;
            int e = cur - 1;
            while (e >= g && (!calibration.count(e) || count(e) == 0))
                --e;
            segments[k].second = e;
            m_keyShots.insert(s0);
            m_keyShots.insert(e);
            ++k;
            saved = 0;
            alive = count(e);
            // The next segment starts at the shot that ended this one, so neighbours share a key
            // shot.
            segments[k] = {e, e};
            s0 = e;
            gap = 1;
            i = e + 1;
        }
        if (alive >= minimumCount) {
            // The run reached the end; a step beyond the last shot is not a
            // shot.
            segments[k].second = std::min(i - 1, last);
            m_keyShots.insert(segments[k].first);
            m_keyShots.insert(segments[k].second);
            found = true;
            break;
        }
        // The open tail has too few survivors and is dropped. If no segment was closed, the search
        // restarts from the next usable shot.
        segments.erase(k);
        if (found)
            break;
        ++g;
        while (g <= last && !usable(g))
            ++g;
    }

    // Filling: further key shots between neighbours, every spacing shots.
    if (m_keyShots.size() >= 2 && spacing > 0 && budget != -1) {
        const std::vector<int> keys(m_keyShots.begin(), m_keyShots.end());
        int added = 0;
        for (std::size_t j = 0; j + 1 < keys.size(); ++j) {
            const long long d = static_cast<long long>(keys[j + 1]) - keys[j];
            // Keys 100 and 125 with spacing 10 give n = 2 and step 25 / 3 = 8, so shots 108 and
            // 116 are tried.
            const long long n = d / spacing;
            const long long step = d / (n + 1);
            if (n <= 0)
                continue;
            long long x = keys[j] + step;
            for (long long t = 0; t < n && added < budget; ++t) {
                if (calibration.count(static_cast<int>(x)))
                    m_keyShots.insert(static_cast<int>(x));
                x += step;
                // The budget covers all gaps together and also counts positions that are not
                // calibration shots.
                ++added;
            }
        }
    }
    return static_cast<int>(m_keyShots.size());
}
