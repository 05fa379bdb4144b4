/*
 * Fits the values of parameter nodes so that the residual nodes become small, moving numbers
 * between the graph and the flat arrays a least-squares driver works on. Run caches casts and
 * counts through Prepare, fills the start vector and the bounds, then calls the dense driver or
 * RunBlockSparse. Both come back through the same static functions, which find the object through
 * g_current. Bounds, clamp flags and column tables are shared by the process as well, so runs must
 * not overlap. The column tables must be filled before Run, since derivatives are placed through
 * them.
 */
#include "calibration/graph/residuals/CqvEMinimizer.h"

#include "calibration/engine/CqvCalibEngine.h"
#include "calibration/engine/CqvEBlockJacobian.h"
#include "calibration/engine/CqvEBlockLevenbergMarquardt.h"
#include "calibration/graph/nodes/CqvEDataArrayInterface.h"
#include "calibration/graph/nodes/CqvENodeCast.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"
#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "calibration/graph/residuals/CqvENodeResidualAngular.h"
#include "calibration/graph/residuals/CqvENodeResidualConstraint.h"
#include "calibration/graph/residuals/CqvENodeResidualInterface.h"
#include "calibration/graph/residuals/CqvENodeResidualMotionControl.h"
#include "calibration/graph/residuals/CqvENodeResidualProj.h"
#include "foundation/mth/mthLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <new>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// The object that the static callbacks work for, as their signatures carry no pointer to it.
// Prepare sets it, and it stays set after Run until another minimizer takes over or this one is
// destroyed.
CqvEMinimizer* g_current = nullptr;
CqvEMinimizer::Path g_path = CqvEMinimizer::Path::Automatic;
// Measured crossover of the two paths (BM_Crossover in bench/calibSparseBench.cpp):
// even at about 40 parameters, the block-sparse path ahead from about 60.
int g_blockThreshold = 50;
// Reset by each Run that gets as far as choosing a path; a run refused earlier leaves the previous
// figures in place.
CqvEMinimizer::RunStatistics g_lastRun;
// During a run, per bound: whether the step of its leaf is clamped, found
// once instead of at every step.
std::vector<unsigned char> g_clamps;
bool g_clampsKnown = false;

// Plain value leaves are clamped; angles of rotations other than kind 1
// never are.
bool Clamps(CqvENode* node) {
    // A parameter that is not a double leaf is left unclamped.
    auto* leaf = CastExpecting<CqvENodeLeaf<double>, CqvENodeLeaf<double>>(node);
    if (!leaf)
        return false;
    // Only the first father in the set is examined. A leaf with no father, or whose first father
    // is not a general rotation, is clamped.
    if (!leaf->GetFathers().empty()) {
        const auto* rotation = CastExpecting<CqvENodeGeneral3Rotation, const CqvENodeGeneral3Rotation>(
            static_cast<const CqvENode*>(*leaf->GetFathers().begin()));
        if (rotation && rotation->GetKind() != 1)
            return false;
    }
    return true;
}

bool AllFinite(const std::vector<double>& values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

// A snapshot of a column table for quick lookup: all pairs lie in one array, and the map gives
// each node its start and count. Two nodes with 6 and 3 columns are stored as (0, 6) and (6, 3).
// Later changes to the table are not seen.
struct CqvEMinimizer::FlatColumns {
    explicit FlatColumns(const ColumnTable& table) {
        where.reserve(table.size());
        for (const auto& [node, columns] : table) {
            where.emplace(node, std::make_pair(pairs.size(), columns.size()));
            for (const auto& entry : columns)
                pairs.push_back(entry);
        }
    }
    // A node's (column, parameter) pairs in column order; count 0 when the
    // node has no entry.
    const std::pair<int, int>* Find(const CqvENode* node, std::size_t& count) const {
        const auto found = node ? where.find(node) : where.end();
        if (found == where.end()) {
            count = 0;
            return nullptr;
        }
        count = found->second.second;
        return pairs.data() + found->second.first;
    }

    std::vector<std::pair<int, int>> pairs;
    std::unordered_map<const CqvENode*, std::pair<std::size_t, std::size_t>> where;
};

CqvEMinimizer::CqvEMinimizer(double tolerance, CqvEMinimizerCallback* callback, CqvCalibEngine* engine)
    : m_tolerance(tolerance), m_callback(callback), m_engine(engine) {}

// Without this the static callbacks would go on using a destroyed object.
CqvEMinimizer::~CqvEMinimizer() {
    if (g_current == this)
        g_current = nullptr;
}

// Maps a node to its pairs of derivative column and parameter index. The readers skip a negative
// index, so such a column has no parameter in the fit.
CqvEMinimizer::ColumnTable& CqvEMinimizer::ShotColumnTable() {
    static ColumnTable table;
    return table;
}

CqvEMinimizer::ColumnTable& CqvEMinimizer::PointColumnTable() {
    static ColumnTable table;
    return table;
}

std::vector<CqvEMinimizer::ParameterBounds>& CqvEMinimizer::Bounds() {
    static std::vector<ParameterBounds> bounds;
    return bounds;
}

// A cell is a node and a value is one of its doubles. A node without an array view counts as a
// cell but adds no values.
void CqvEMinimizer::PrintBody(std::ostream& out, int indentation) const {
    int parameterValues = 0, residualValues = 0;
    for (CqvENode* p : m_parameters)
        if (auto* data = dynamic_cast<CqvEDataArrayInterface*>(p))
            parameterValues += data->GetDataSize();
    for (CqvENode* r : m_residuals)
        if (auto* data = dynamic_cast<CqvEDataArrayInterface*>(r))
            residualValues += data->GetDataSize();
    WriteIndent(out, indentation) << "Input: " << m_parameters.size() << "cells, " << parameterValues
                                  << "values" << std::endl;
    WriteIndent(out, indentation) << "Residuals: " << m_residuals.size() << "cells, " << residualValues
                                  << "values" << std::endl;
    const int inner = NextIndent(indentation);
    WriteIndent(out, inner) << "-- Inputs : ";
    for (CqvENode* p : m_parameters)
        out << static_cast<const void*>(p) << " ";
    out << std::endl;
    WriteIndent(out, inner) << "-- Residuals : ";
    for (CqvENode* r : m_residuals)
        out << static_cast<const void*>(r) << " ";
    out << std::endl;
}

void CqvEMinimizer::SetPath(Path path) {
    g_path = path;
}
CqvEMinimizer::Path CqvEMinimizer::GetPath() {
    return g_path;
}
int CqvEMinimizer::BlockThreshold() {
    return g_blockThreshold;
}
void CqvEMinimizer::SetBlockThreshold(int parameters) {
    g_blockThreshold = parameters;
}
const CqvEMinimizer::RunStatistics& CqvEMinimizer::LastRunStatistics() {
    return g_lastRun;
}

bool CqvEMinimizer::UsesBlockPath(int n) {
    switch (g_path) {
    case Path::Dense:
        return false;
    case Path::BlockSparse:
        return true;
    case Path::Automatic:
        break;
    }
    // The threshold itself still goes to the dense path: at 50, a problem of 50 parameters is
    // dense and one of 51 is block-sparse.
    return n > g_blockThreshold;
}

// The weight falls off exponentially with the length of the 2D value held by the residual's first
// father. For (3, 4) and a scale of 5 the length is 5 and the weight is exp(-1), about 0.37. With
// no father, or a first father of another kind, the weight is 1.
double CqvEMinimizer::ResidualWeight(const CqvENode* residual) const {
    if (!residual || residual->GetFathers().empty())
        return 1.0;
    const auto* holder =
        dynamic_cast<const CqvEDataHolder<CqvVect2<double>>*>(*residual->GetFathers().begin());
    if (!holder)
        return 1.0;
    const CqvVect2<double>& v = *holder->GetData();
    return std::exp(-std::hypot(v.x, v.y) / m_residualScale);
}

// Does the casts and counting once, so that evaluations need not repeat them. It must run again
// after the parameter or residual list changes, since the cached pointers and counts describe the
// lists as they are now.
void CqvEMinimizer::Prepare() {
    g_current = this;
    m_parameterData.clear();
    m_parameterData.reserve(m_parameters.size());
    m_parameterCount = m_residualCount = 0;
    for (CqvENode* p : m_parameters) {
        auto* data = CastExpecting<CqvENodeLeaf<double>, CqvEDataArrayInterface>(p);
        // Null entries are kept, so positions still match m_parameters; they count no values and
        // later loops step over them.
        m_parameterData.push_back(data);
        m_parameterCount += data ? data->GetDataSize() : 0;
    }
    m_residualEntries.clear();
    m_residualEntries.reserve(m_residuals.size());
    std::unordered_set<const CqvENode*> seen;
    seen.reserve(m_residuals.size());
    for (CqvENode* r : m_residuals) {
        // Nearly every residual is a reprojection: one cast, not two.
        auto* projection = CastExpecting<CqvENodeResidualProj, CqvENodeResidualProj>(r);
        auto* data = projection ? static_cast<CqvEDataArrayInterface*>(projection)
                                : dynamic_cast<CqvEDataArrayInterface*>(r);
        if (data)
            m_residualCount += data->GetDataSize();
        const CqvENode* point = projection ? projection->GetPoint() : nullptr;
        // Marks the first residual of each point in list order. Residuals resets the point's
        // statistics there, so each evaluation starts its sums afresh.
        const bool first = data && point && seen.insert(point).second;
        m_residualEntries.push_back({r, data, projection, point, first});
    }
}

// Checks the problem, solves it and leaves the graph at the answer. The answer tells apart a
// refused problem, lack of memory, a stop, a failed driver and success.
int CqvEMinimizer::Run() {
    Prepare();
    m_stop = false;
    // Rows remembered from an earlier run must not pass for this run's solution in the comparison
    // near the end.
    m_lastEvaluated.clear();
    m_lastRows.clear();
    const int m = m_residualCount, n = m_parameterCount;
    // This test comes first, so parameters without residuals answer TooFewResiduals; NoResidual is
    // reached only when both counts are 0.
    if (n > m)
        return TooFewResiduals;
    if (m == 0)
        return NoResidual;
    if (n == 0)
        return NoParameter;

    std::vector<double> f, x;
    try {
        f.assign(static_cast<std::size_t>(m), 0.0);
        x.assign(static_cast<std::size_t>(n), 0.0);
        m_savedResiduals.assign(static_cast<std::size_t>(m), 0.0);
        m_savedParameters.assign(static_cast<std::size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
        std::cerr << "**Warning**: "
                  << "CqvEMinimizer::Run() : not enough memory ";
        return NoMemory;
    }
    int offset = 0;
    // This order fixes which place in x belongs to which node, and SetParameters walks the same
    // list to write the values back.
    for (CqvEDataArrayInterface* data : m_parameterData)
        if (data) {
            data->CopyToArray(x.data(), offset);
            offset += data->GetDataSize();
        }
    std::vector<ParameterBounds>& bounds = Bounds();
    // One record per parameter node, in list order. ConstrainStep pairs record i with x[i], so
    // this relies on each parameter node holding a single double.
    bounds.clear();
    for (CqvENode* p : m_parameters) {
        ParameterBounds record;
        record.leaf = p;
        if (m_engine) {
            const auto found = m_engine->m_bounds.find(p);
            if (found != m_engine->m_bounds.end()) {
                record.lower = found->second.first;
                record.upper = found->second.second;
            }
        }
        // The larger lower bound wins: with -1 from the engine and 0 set here, the value is held
        // at 0 or above.
        if (const auto lower = m_lowerBounds.find(p); lower != m_lowerBounds.end())
            record.lower = std::max(record.lower, lower->second);
        bounds.push_back(record);
    }
    g_clamps.clear();
    for (const ParameterBounds& b : bounds)
        g_clamps.push_back(Clamps(b.leaf) ? 1 : 0);
    // The flag is up only while this object lives, so whichever way Run is left, later steps do
    // not trust clamp flags of a finished run.
    struct Known {
        Known() { g_clampsKnown = true; }
        ~Known() { g_clampsKnown = false; }
    } known;

    // Residuals and derivatives must be weighted alike, or the driver would get a Jacobian that
    // does not belong to its residuals.
    miniFcn residuals = m_weighted ? EvaluateWeightedResiduals : EvaluateResiduals;
    miniJac jacobian = m_weighted ? EvaluateWeightedJacobian : EvaluateJacobian;
    // A start where the residuals cannot be computed is no problem to solve.
    g_lastRun = RunStatistics();
    g_lastRun.blockPath = UsesBlockPath(n);
    residuals(m, n, x.data(), f.data());
    // A NaN or infinite starting residual skips both solvers and ends as DriverFailed, unless a
    // stop was asked for.
    bool ok = AllFinite(f);
    if (ok && g_lastRun.blockPath)
        ok = RunBlockSparse(m, n, x.data(), f.data());
    else if (ok)
        ok = MinimizeNonLinear(m, n, x.data(), nullptr, f.data(), nullptr, residuals, jacobian,
                               TraceIteration, ConstrainStep, m_tolerance, m_traceInterval, m_driverMode);
    // The driver's last evaluation is usually at the solution it answers
    // (an accepted step): its rows stand, and the graph stands there too.
    if (!m_stop && m_lastEvaluated.size() == x.size() && m_lastRows.size() == f.size() &&
        std::memcmp(m_lastEvaluated.data(), x.data(), x.size() * sizeof(double)) == 0)
        std::copy(m_lastRows.begin(), m_lastRows.end(), f.begin());
    else
        residuals(m, n, x.data(), f.data());
    m_lastEvaluated.clear();
    m_lastRows.clear();
    // A driver may report success at a point where a residual cannot be computed; that still
    // counts as a failure.
    ok = ok && AllFinite(f);
    bounds.clear();
    m_savedResiduals.clear();
    m_savedParameters.clear();
    // A stop takes precedence over whatever the driver answered.
    if (m_stop)
        return Stopped;
    return ok ? Finished : DriverFailed;
}

// Writes x back into the parameter nodes. A null entry does not advance the offset, in line with
// the count made by Prepare.
void CqvEMinimizer::SetParameters(const double* x) {
    int offset = 0;
    for (CqvEDataArrayInterface* data : m_parameterData)
        if (data) {
            data->SetFromArray(x, offset);
            offset += data->GetDataSize();
        }
}

// After a stop, gives the driver rows without touching the graph: the saved residuals, with the
// shift of parameter i from its saved value added to row i. With a saved row of 2.0, a saved
// parameter of 1.0 and x at 1.5, the row becomes 2.5. At the saved parameters the saved rows come
// back unchanged. Answers false while no stop is set, and the caller then evaluates normally.
bool CqvEMinimizer::AnswerSaved(int m, int n, const double* x, double* f) const {
    if (!m_stop || m_savedResiduals.size() != static_cast<std::size_t>(m))
        return false;
    for (int i = 0; i < m; ++i)
        f[i] = m_savedResiduals[static_cast<std::size_t>(i)];
    for (int i = 0; i < n && i < m; ++i)
        f[i] += x[i] - m_savedParameters[static_cast<std::size_t>(i)];
    return true;
}

// Moves the graph to x, evaluates each residual node and writes its values to consecutive rows of
// f. The weighted form scales reprojection rows; the unweighted form gives their lengths to the
// engine's point statistics instead.
void CqvEMinimizer::Residuals(int m, const double* x, double* f, bool weighted) {
    // The destructor runs on both ways out of the function, after the rows are written. Run
    // compares the remembered x with the final one to save an evaluation.
    struct Remember {
        CqvEMinimizer& minimizer;
        int m;
        const double* x;
        const double* f;
        ~Remember() {
            minimizer.m_lastEvaluated.assign(x, x + minimizer.m_parameterCount);
            minimizer.m_lastRows.assign(f, f + m);
        }
    } remember{*this, m, x, f};
    SetParameters(x);
    // The prepared entries are used only if they still match the list in length; otherwise the
    // slower loop below casts each node again.
    if (m_residualEntries.size() == m_residuals.size()) {
        int row = 0;
        for (const ResidualEntry& entry : m_residualEntries) {
            // Must precede the copy, which would otherwise read values belonging to the previous
            // parameters. Nodes without data are evaluated too.
            entry.node->Evaluate();
            if (!entry.data)
                continue;
            const int size = entry.data->GetDataSize();
            // Keeps the copy inside f if a node now has more values than were counted.
            if (row + size > m)
                break;
            entry.data->CopyToArray(f, row);
            if (entry.projection && weighted) {
                const double w = ResidualWeight(entry.node);
                for (int k = 0; k < size; ++k)
                    f[row + k] *= w;
            } else if (entry.projection && m_engine && entry.point) {
                if (entry.firstOfPoint)
                    m_engine->ResetResidualStatistics(entry.point);
                // The statistics receive the length of the two-row residual: rows 3 and 4 add 5.
                m_engine->AccumulateResidual(entry.point, std::hypot(f[row], f[row + 1]));
            }
            row += size;
        }
        return;
    }
    // Does the work of the prepared first-of-point marks when there are no matching entries.
    std::set<const CqvENode*> seen;
    int row = 0;
    for (CqvENode* node : m_residuals) {
        node->Evaluate();
        auto* data = dynamic_cast<CqvEDataArrayInterface*>(node);
        if (!data)
            continue;
        const int size = data->GetDataSize();
        if (row + size > m)
            break;
        data->CopyToArray(f, row);
        auto* projection = dynamic_cast<CqvENodeResidualProj*>(node);
        if (projection && weighted) {
            const double w = ResidualWeight(node);
            for (int k = 0; k < size; ++k)
                f[row + k] *= w;
        } else if (projection && m_engine) {
            if (const CqvENode* point = projection->GetPoint()) {
                if (seen.insert(point).second)
                    m_engine->ResetResidualStatistics(point);
                m_engine->AccumulateResidual(point, std::hypot(f[row], f[row + 1]));
            }
        }
        row += size;
    }
}

void CqvEMinimizer::EvaluateResiduals(int m, int n, const double* x, double* f) {
    // Counted before the early return, so calls answered from the saved rows after a stop are
    // included.
    ++g_lastRun.evaluations;
    if (!g_current || g_current->AnswerSaved(m, n, x, f))
        return;
    g_current->Residuals(m, x, f, false);
}

void CqvEMinimizer::EvaluateWeightedResiduals(int m, int n, const double* x, double* f) {
    ++g_lastRun.evaluations;
    if (!g_current || g_current->AnswerSaved(m, n, x, f))
        return;
    g_current->Residuals(m, x, f, true);
}

// Computes the derivatives of each residual node and passes every one that has a parameter to put,
// with its group, row within the group, overall row, parameter index and value. The dense and
// block forms share this walk and differ only in put. The caller must have moved the graph to the
// wanted parameters first.
template <class Put> void CqvEMinimizer::ForEachJacobianEntry(bool weighted, Put put) {
    const ColumnTable& shots = ShotColumnTable();
    const ColumnTable& points = PointColumnTable();
    int row = 0, position = 0;
    // The plans exist only during a block-sparse run; the dense path collects the columns afresh
    // for each reprojection.
    const bool planned = m_projectionColumns.size() == m_residuals.size();
    for (CqvENode* node : m_residuals) {
        // Counts every residual node, even one that puts nothing, because BuildBlockJacobian adds
        // one group per node in the same order.
        const int group = position++;
        const ProjectionColumns* plan =
            planned ? &m_projectionColumns[static_cast<std::size_t>(group)] : nullptr;
        CqvENodeResidualProj* projection =
            plan ? plan->projection : dynamic_cast<CqvENodeResidualProj*>(node);
        if (projection) {
            if (!plan) {
                m_columnScratch.clear();
                AppendProjectionColumns(*projection, m_columnScratch);
            }
            const std::pair<int, int>* pairs =
                plan ? m_projectionColumnPairs.data() + plan->first : m_columnScratch.data();
            const int count = plan ? plan->count : static_cast<int>(m_columnScratch.size());
            // Two rows of kColumnCount derivatives, one after the other, so column c of the second
            // row is at kColumnCount + c.
            double local[2 * CqvENodeResidualProj::kColumnCount];
            projection->ComputeJacobian(local);
            const double w = weighted ? ResidualWeight(node) : 1.0;
            for (int k = 0; k < count; ++k) {
                const auto [column, index] = pairs[k];
                for (int r = 0; r < 2; ++r)
                    put(group, r, row + r, index, w * local[r * CqvENodeResidualProj::kColumnCount + column]);
            }
            // Rows advance by the node's full count whether or not anything was put; otherwise all
            // later residuals would land on the wrong rows.
            row += projection->GetRowCount();
            continue;
        }
        if (auto* motion = dynamic_cast<CqvENodeResidualMotionControl<CqvENode*>*>(node)) {
            if (motion->CanCompute()) {
                const std::list<int>& ids = motion->GetShotIds();
                // One stretch of kBlockSize derivatives per shot, in the order of the ids. For the
                // third shot, column 4 is at 2 * kBlockSize + 4.
                std::vector<double> block(ids.size() * CqvENodeResidualMotionControl<CqvENode*>::kBlockSize);
                motion->ComputeConstraintJacobian(block.data());
                int k = 0;
                for (int id : ids) {
                    const CqvENode* shot = m_engine ? m_engine->m_shots->GetSon(id) : nullptr;
                    const auto entry = shot ? shots.find(shot) : shots.end();
                    if (shot && shot->IsInitialized() && entry != shots.end())
                        for (const auto& [column, index] : entry->second)
                            if (index >= 0 && column >= 0 &&
                                column < CqvENodeResidualMotionControl<CqvENode*>::kBlockSize)
                                put(group, 0, row, index,
                                    block[static_cast<std::size_t>(k) *
                                              CqvENodeResidualMotionControl<CqvENode*>::kBlockSize +
                                          static_cast<std::size_t>(column)]);
                    // Also counts shots that were skipped, which keeps the later ones on their own
                    // stretch of the block.
                    ++k;
                }
            }
            row += motion->GetRowCount();
            continue;
        }
        auto* angular = dynamic_cast<CqvENodeResidualAngular<CqvENode*>*>(node);
        if (angular) {
            if (angular->CanCompute()) {
                // Three coordinates for each of three points: the second point's third coordinate
                // is d[3 * 1 + 2], or d[5].
                double d[9];
                angular->ComputeConstraintJacobian(d);
                int p = 0;
                for (int id : angular->GetPointIds()) {
                    const CqvENode* point = m_engine ? m_engine->m_features->GetSon(id) : nullptr;
                    const auto entry = point ? points.find(point) : points.end();
                    if (point && point->IsInitialized() && entry != points.end())
                        // Each coordinate's own column: a locked one has none.
                        for (int k = 0; k < 3; ++k) {
                            // Columns 11, 12 and 13 of the point table are the three coordinates,
                            // so k = 2 looks up column 13.
                            const auto column = entry->second.find(11 + k);
                            if (column != entry->second.end() && column->second >= 0)
                                put(group, 0, row, column->second, d[3 * p + k]);
                        }
                    ++p;
                }
            }
            row += angular->GetRowCount();
            continue;
        }
        // Any other residual with data only takes up its rows; it gets no derivatives.
        if (auto* data = dynamic_cast<CqvEDataArrayInterface*>(node))
            row += data->GetDataSize();
    }
}

// The dense matrix is stored column by column: with m = 10, row 3 of column 2 is at 2 * 10 + 3 =
// 23.
void CqvEMinimizer::Jacobian(int m, int n, const double* x, double* jacobian, bool weighted) {
    // Only entries with a parameter are written below, so the rest must be zero beforehand. After
    // a stop the matrix stays all zero.
    std::fill(jacobian, jacobian + static_cast<std::size_t>(m) * static_cast<std::size_t>(n), 0.0);
    if (m_stop)
        return;
    SetParameters(x);
    ForEachJacobianEntry(weighted, [&](int, int, int row, int column, double value) {
        if (column >= 0 && column < n && row >= 0 && row < m)
            jacobian[static_cast<std::size_t>(column) * static_cast<std::size_t>(m) +
                     static_cast<std::size_t>(row)] = value;
    });
}

void CqvEMinimizer::EvaluateJacobian(int m, int n, const double* x, double* jacobian) {
    if (g_current)
        g_current->Jacobian(m, n, x, jacobian, false);
}

void CqvEMinimizer::EvaluateWeightedJacobian(int m, int n, const double* x, double* jacobian) {
    if (g_current)
        g_current->Jacobian(m, n, x, jacobian, true);
}

// Reports an iteration to the callback and, once a stop is set, keeps its parameters and residuals
// for AnswerSaved.
void CqvEMinimizer::TraceIteration(int m, int n, const double* x, const double* f, const double*) {
    CqvEMinimizer* current = g_current;
    if (!current)
        return;
    ++g_lastRun.iterations;
    if (current->m_callback)
        current->m_callback->MinimizerIteration(n, x, m, f);
    // Read after the callback, so a stop raised inside it saves this very iteration.
    if (current->m_stop && current->m_savedResiduals.size() == static_cast<std::size_t>(m) &&
        current->m_savedParameters.size() == static_cast<std::size_t>(n)) {
        std::copy(x, x + n, current->m_savedParameters.begin());
        std::copy(f, f + m, current->m_savedResiduals.begin());
    }
}

// Limits the step p so that x - p stays within the bounds; the step is subtracted, which is why
// the upper bound limits p from below. With x = 5 and bounds 0 to 6, p = -3 becomes -1 and lands
// on 6, while p = 8 becomes 5 and lands on 0. If the bounds cross, the lower one wins.
void CqvEMinimizer::ConstrainStep(int n, double* x, double* p) {
    const std::vector<ParameterBounds>& bounds = Bounds();
    // Outside a run, or when the sizes disagree, each leaf is examined again.
    const bool known = g_clampsKnown && g_clamps.size() == bounds.size();
    for (int i = 0; i < n && i < static_cast<int>(bounds.size()); ++i) {
        const ParameterBounds& b = bounds[static_cast<std::size_t>(i)];
        if (!(known ? g_clamps[static_cast<std::size_t>(i)] != 0 : Clamps(b.leaf)))
            continue;
        p[i] = std::min(std::max(p[i], x[i] - b.upper), x[i] - b.lower);
    }
}

// Declares the sparsity pattern before any value is computed: which parameters belong to a single
// point, which to shots, and which of them each residual touches. ForEachJacobianEntry later puts
// values into these same groups.
bool CqvEMinimizer::BuildBlockJacobian(CqvEBlockJacobian& jacobian, const FlatColumns& flatShots,
                                       const FlatColumns& flatPoints) const {
    const int n = m_parameterCount;
    const ColumnTable& shots = ShotColumnTable();
    const ColumnTable& points = PointColumnTable();
    // Per parameter: -1 when no point uses it, the point's number when one column does, and -2
    // when it turns up more than once. A value shared by points 4 and 7 goes from -1 to 4 to -2.
    std::vector<int> owner(static_cast<std::size_t>(n), -1);
    std::vector<bool> reduced(static_cast<std::size_t>(n), false);
    int pointId = 0;
    for (const auto& [node, columns] : points) {
        for (const auto& [column, index] : columns)
            if (index >= 0 && index < n) {
                int& o = owner[static_cast<std::size_t>(index)];
                o = o == -1 ? pointId : -2;
            }
        ++pointId;
    }
    for (const auto& [node, columns] : shots)
        for (const auto& [column, index] : columns)
            if (index >= 0 && index < n)
                reduced[static_cast<std::size_t>(index)] = true;
    jacobian.Begin(n, owner, reduced);

    std::vector<int> cameraColumns, pointColumns;
    // Gathers a node's parameter indices below the column limit, each index once, although several
    // columns or nodes may share it. A null node adds nothing.
    const auto add = [](std::vector<int>& to, const FlatColumns& table, const CqvENode* node, int limit) {
        std::size_t count = 0;
        const std::pair<int, int>* entries = table.Find(node, count);
        for (std::size_t k = 0; k < count; ++k) {
            const auto [column, index] = entries[k];
            if (index >= 0 && column >= 0 && column < limit &&
                std::find(to.begin(), to.end(), index) == to.end())
                to.push_back(index);
        }
    };
    // Prepare found the reprojection residuals already.
    const bool prepared = m_residualEntries.size() == m_residuals.size();
    std::size_t at = 0;
    for (CqvENode* node : m_residuals) {
        cameraColumns.clear();
        pointColumns.clear();
        int rows = 0;
        CqvENodeResidualProj* projection =
            prepared ? m_residualEntries[at].projection : dynamic_cast<CqvENodeResidualProj*>(node);
        ++at;
        if (projection) {
            add(cameraColumns, flatShots, projection->GetCamera(), CqvENodeResidualProj::kColumnCount);
            add(pointColumns, flatPoints, projection->GetPoint(), CqvENodeResidualProj::kColumnCount);
            // A parameter seen both ways stays on the camera's side.
            for (int c : cameraColumns)
                pointColumns.erase(std::remove(pointColumns.begin(), pointColumns.end(), c),
                                   pointColumns.end());
            rows = projection->GetRowCount();
        } else if (auto* motion = dynamic_cast<CqvENodeResidualMotionControl<CqvENode*>*>(node)) {
            for (int id : motion->GetShotIds())
                add(cameraColumns, flatShots, m_engine ? m_engine->m_shots->GetSon(id) : nullptr,
                    CqvENodeResidualMotionControl<CqvENode*>::kBlockSize);
            rows = motion->GetRowCount();
        } else if (auto* angular = dynamic_cast<CqvENodeResidualAngular<CqvENode*>*>(node)) {
            // Points under a relation stay on the reduced side.
            for (int id : angular->GetPointIds())
                add(cameraColumns, flatPoints, m_engine ? m_engine->m_features->GetSon(id) : nullptr, 14);
            rows = angular->GetRowCount();
        } else if (auto* data = dynamic_cast<CqvEDataArrayInterface*>(node)) {
            rows = data->GetDataSize();
        }
        // Added even when both column lists are empty, because the group number is the node's
        // position in the residual list.
        jacobian.AddGroup(rows, cameraColumns, pointColumns);
    }
    // A total that differs from the count made by Prepare would shift rows against f, so it is
    // treated as a failure.
    return jacobian.Finish() && jacobian.RowCount() == m_residualCount;
}

void CqvEMinimizer::BlockJacobian(const double* x, CqvEBlockJacobian& jacobian, bool weighted) {
    // Removes the values of the previous evaluation but is done before the stop test, so a stopped
    // run gets a cleared Jacobian.
    jacobian.Clear();
    if (m_stop)
        return;
    SetParameters(x);
    ForEachJacobianEntry(weighted, [&](int group, int rowInGroup, int, int column, double value) {
        jacobian.Put(group, rowInGroup, column, value);
    });
}

// Lets the block solver drive the minimizer through the same static functions as the dense driver,
// so evaluation counts, saved answers after a stop, tracing and step limits work alike on both
// paths.
class CqvEMinimizer::BlockProblem : public CqvEBlockLevenbergMarquardt::Problem {
public:
    BlockProblem(CqvEMinimizer& minimizer, int m, int n) : m_minimizer(minimizer), m_m(m), m_n(n) {}
    void Residuals(const double* x, double* f) override {
        (m_minimizer.m_weighted ? EvaluateWeightedResiduals : EvaluateResiduals)(m_m, m_n, x, f);
    }
    void Jacobian(const double* x, CqvEBlockJacobian& jacobian) override {
        m_minimizer.BlockJacobian(x, jacobian, m_minimizer.m_weighted);
    }
    void Trace(const double* x, const double* f) override { TraceIteration(m_m, m_n, x, f, nullptr); }
    void Constrain(double* x, double* p) override { ConstrainStep(m_n, x, p); }
    bool StopRequested() const override { return m_minimizer.m_stop; }

private:
    CqvEMinimizer& m_minimizer;
    int m_m, m_n;
};

// Appends the camera's pairs and then the point's, leaving out those without a parameter or beyond
// the reprojection's columns. An owner that is null or not in its table adds nothing.
void CqvEMinimizer::AppendProjectionColumns(const CqvENodeResidualProj& projection,
                                            std::vector<std::pair<int, int>>& out) const {
    const ColumnTable& shots = ShotColumnTable();
    const ColumnTable& points = PointColumnTable();
    for (const CqvENode* owner : {static_cast<const CqvENode*>(projection.GetCamera()),
                                  static_cast<const CqvENode*>(projection.GetPoint())}) {
        const ColumnTable& table = owner == projection.GetCamera() ? shots : points;
        const auto entry = owner ? table.find(owner) : table.end();
        if (entry == table.end())
            continue;
        for (const auto& [column, index] : entry->second)
            if (index >= 0 && column >= 0 && column < CqvENodeResidualProj::kColumnCount)
                out.emplace_back(column, index);
    }
}

// Finds the columns of every reprojection once per run, so evaluations need no table lookups. All
// pairs share one array and each plan marks its stretch: after a residual with 9 pairs, the next
// plan starts at 9.
void CqvEMinimizer::MakeProjectionColumns(const FlatColumns& shots, const FlatColumns& points) {
    m_projectionColumns.assign(m_residuals.size(), ProjectionColumns());
    m_projectionColumnPairs.clear();
    const bool prepared = m_residualEntries.size() == m_residuals.size();
    std::size_t at = 0;
    for (CqvENode* node : m_residuals) {
        CqvENodeResidualProj* projection =
            prepared ? m_residualEntries[at].projection : dynamic_cast<CqvENodeResidualProj*>(node);
        ProjectionColumns& plan = m_projectionColumns[at++];
        if (!projection)
            continue;
        // A plan left without a projection tells ForEachJacobianEntry to try the other residual
        // kinds.
        plan.projection = projection;
        plan.first = static_cast<int>(m_projectionColumnPairs.size());
        // As AppendProjectionColumns finds them.
        for (const auto& [table, owner] :
             {std::make_pair(&shots, static_cast<const CqvENode*>(projection->GetCamera())),
              std::make_pair(&points, static_cast<const CqvENode*>(projection->GetPoint()))}) {
            std::size_t count = 0;
            const std::pair<int, int>* entries = table->Find(owner, count);
            for (std::size_t k = 0; k < count; ++k) {
                const auto [column, index] = entries[k];
                if (index >= 0 && column >= 0 && column < CqvENodeResidualProj::kColumnCount)
                    m_projectionColumnPairs.emplace_back(column, index);
            }
        }
        plan.count = static_cast<int>(m_projectionColumnPairs.size()) - plan.first;
    }
}

// Builds the pattern and the column plans, then lets the block solver improve x and f in place.
// The pattern has to come first, as the solver's values are put into its groups.
bool CqvEMinimizer::RunBlockSparse(int m, int n, double* x, double* f) {
    CqvEBlockJacobian jacobian;
    try {
        const FlatColumns shots(ShotColumnTable()), points(PointColumnTable());
        if (!BuildBlockJacobian(jacobian, shots, points))
            return false;
        MakeProjectionColumns(shots, points);
    } catch (const std::bad_alloc&) {
        // A half-built plan list already has its full length and would pass for a complete one in
        // ForEachJacobianEntry.
        m_projectionColumns.clear();
        return false;
    }
    // The tables may change before the next run, however this one ends.
    struct Forget {
        CqvEMinimizer& minimizer;
        ~Forget() {
            minimizer.m_projectionColumns.clear();
            minimizer.m_projectionColumnPairs.clear();
        }
    } forget{*this};
    BlockProblem problem(*this, m, n);
    CqvEBlockLevenbergMarquardt::Statistics statistics;
    const int info = CqvEBlockLevenbergMarquardt::Solve(problem, jacobian, x, f, m_tolerance, m_traceInterval,
                                                        &statistics);
    g_lastRun.sparseFactor = statistics.sparseFactor;
    // Zero or a negative answer from the solver counts as failure, which Run reports as
    // DriverFailed unless a stop was set.
    return info > 0;
}
