// The least-squares problem over part of the evaluation graph: parameter
// leaves, residual nodes, and the run of the foundation's Levenberg-Marquardt
// driver over them with analytic Jacobians scattered through column tables.
//
// One minimisation runs at a time: the running minimiser, its column tables
// and its parameter bounds are process-wide.
#pragma once

#include "calibration/graph/residuals/CqvEMinimizerCallback.h"
#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/nodes/CqvPrintable.h"

#include <limits>
#include <list>
#include <map>
#include <vector>

class CqvCalibEngine;
class CqvEDataArrayInterface;
class CqvEBlockJacobian;

class CqvENodeResidualProj;

class CqvEMinimizer : public CqvPrintable {
public:
    // Run's answers; 6: the driver failed or the residuals are not finite.
    enum Result {
        Finished = 0,
        Stopped = 1,
        NoMemory = 2,
        NoParameter = 3,
        NoResidual = 4,
        TooFewResiduals = 5,
        DriverFailed = 6
    };

    struct ParameterBounds {
        CqvENode* leaf = nullptr;
        double lower = -std::numeric_limits<double>::max();
        double upper = std::numeric_limits<double>::max();
    };
    // Camera or point node -> (local column -> parameter index, or -1).
    using ColumnTable = std::map<const CqvENode*, std::map<int, int>>;

    // engine: bounds and residual statistics, may be null.
    CqvEMinimizer(double tolerance, CqvEMinimizerCallback* callback, CqvCalibEngine* engine);
    ~CqvEMinimizer() override;
    CqvEMinimizer(const CqvEMinimizer&) = delete;
    CqvEMinimizer& operator=(const CqvEMinimizer&) = delete;

    const char* GetClassName() const override { return "CqvEMinimizer"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    virtual void SetTolerance(double tolerance) { m_tolerance = tolerance; }
    virtual void SetTraceInterval(int interval) { m_traceInterval = interval; }

    // Ends the running minimisation at its last saved point.
    void RequestStop() { m_stop = true; }
    bool IsStopRequested() const { return m_stop; }
    // Weighted rows: each reprojection residual times exp(-|e| / scale).
    void SetWeighted(bool weighted) { m_weighted = weighted; }
    // A lower bound of a parameter leaf for this minimiser's runs, on top of
    // the engine's bounds (the larger lower bound holds).
    void SetLowerBound(CqvENode* leaf, double lower) { m_lowerBounds[leaf] = lower; }
    // Pixels; 3.0 by default, the features' error limit.
    void SetResidualScale(double scale) { m_residualScale = scale; }
    double ResidualWeight(const CqvENode* residual) const;

    int Run();

    // Which solver runs the problem: the dense driver over the whole m x n
    // Jacobian, or the block-sparse path that eliminates the 3-D points from
    // the normal equations. Automatic picks the block-sparse path for
    // problems of more than BlockThreshold() parameters; the others force a
    // path (for tests). Process-wide, like the rest of the running state.
    enum class Path { Automatic, Dense, BlockSparse };
    static void SetPath(Path path);
    static Path GetPath();
    static int BlockThreshold();
    static void SetBlockThreshold(int parameters);
    // Whether a problem of n parameters goes the block-sparse way now.
    static bool UsesBlockPath(int n);

    // What the last Run did (for measurements).
    struct RunStatistics {
        bool blockPath = false;
        bool sparseFactor = false;
        int iterations = 0;  // traced iterations
        int evaluations = 0; // residual evaluations
    };
    static const RunStatistics& LastRunStatistics();

    // Makes this the current minimiser and counts the parameter and residual
    // values (Run does it first); for evaluating the problem outside a run.
    void Prepare();

    std::list<CqvENode*> m_parameters;
    // A vector: a problem holds one residual per observation, walked at
    // every evaluation.
    std::vector<CqvENode*> m_residuals;
    int m_parameterCount = 0;
    int m_residualCount = 0;

    static ColumnTable& ShotColumnTable();
    static ColumnTable& PointColumnTable();
    static std::vector<ParameterBounds>& Bounds();

    // The driver's callbacks, over the current minimiser.
    static void EvaluateResiduals(int m, int n, const double* x, double* f);
    static void EvaluateWeightedResiduals(int m, int n, const double* x, double* f);
    static void EvaluateJacobian(int m, int n, const double* x, double* jacobian);
    static void EvaluateWeightedJacobian(int m, int n, const double* x, double* jacobian);
    static void TraceIteration(int m, int n, const double* x, const double* f, const double* jacobian);
    static void ConstrainStep(int n, double* x, double* p);

protected:
    bool m_stop = false;

private:
    void SetParameters(const double* x);
    // Rows of the saved point after a stop: true when they were written.
    bool AnswerSaved(int m, int n, const double* x, double* f) const;
    void Residuals(int m, const double* x, double* f, bool weighted);
    void Jacobian(int m, int n, const double* x, double* jacobian, bool weighted);
    // Walks the Jacobian's entries: put(node position, row in node, row, parameter, value).
    template <class Put> void ForEachJacobianEntry(bool weighted, Put put);
    // The rows and columns each residual node can touch, from the column tables.
    // The column tables in one array each, looked up by hash during a
    // block-sparse run's set-up.
    struct FlatColumns;
    bool BuildBlockJacobian(CqvEBlockJacobian& jacobian, const FlatColumns& shots,
                            const FlatColumns& points) const;
    void BlockJacobian(const double* x, CqvEBlockJacobian& jacobian, bool weighted);
    bool RunBlockSparse(int m, int n, double* x, double* f);
    class BlockProblem;

    double m_tolerance;
    int m_traceInterval = 1;
    std::vector<double> m_savedResiduals;
    std::vector<double> m_savedParameters;
    // The parameters and rows of the last evaluation of a run.
    std::vector<double> m_lastEvaluated;
    std::vector<double> m_lastRows;
    int m_driverMode = 2;
    bool m_weighted = false;
    std::map<CqvENode*, double> m_lowerBounds;
    double m_residualScale = 3.0;
    CqvEMinimizerCallback* m_callback;
    CqvCalibEngine* m_engine;
    std::vector<CqvEDataArrayInterface*> m_parameterData;
    // The residual nodes as Prepare found them, so that an evaluation walks
    // no casts and keeps no set: the point's statistics restart at its first
    // reprojection residual in the list.
    struct ResidualEntry {
        CqvENode* node;
        CqvEDataArrayInterface* data;
        CqvENodeResidualProj* projection;
        const CqvENode* point;
        bool firstOfPoint;
    };
    std::vector<ResidualEntry> m_residualEntries;
    // During a block-sparse run, per residual node: its (column, parameter)
    // pairs from the column tables, camera's then point's, for a
    // reprojection residual; so that each Jacobian looks nothing up.
    struct ProjectionColumns {
        CqvENodeResidualProj* projection = nullptr;
        int first = 0, count = 0; // in m_projectionColumnPairs
    };
    std::vector<ProjectionColumns> m_projectionColumns;
    std::vector<std::pair<int, int>> m_projectionColumnPairs;
    std::vector<std::pair<int, int>> m_columnScratch;
    void AppendProjectionColumns(const CqvENodeResidualProj& projection,
                                 std::vector<std::pair<int, int>>& out) const;
    void MakeProjectionColumns(const FlatColumns& shots, const FlatColumns& points);
};
