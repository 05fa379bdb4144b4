// The calibration driver: sees the problem only through the driver
// interface, builds the evaluation graph from it, gives shots their first
// camera values (pair orientation, resection, interpolation along
// sequences), refines shots and features on parts of the problem, fixes the
// frame of the solution, reports progress and writes the solution back.
//
// Stage codes: 0 success, 1 general failure, 2 cancelled, 3 a needed
// parameter not initialised, 4 no observations or a failed estimate, 16
// fewer residuals than parameters.
#pragma once

#include "calibration/engine/CqvCalibEngineDebug.h"
#include "calibration/engine/CqvMthMatrix.h"
#include "calibration/facade/CqvCalibDriver_Itf.h"
#include "calibration/facade/CqvCalibProgress.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect3.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

class CqvENodeCompositeVector;
class CqvPtRelation_Itf;

class CqvCalibDriver : public CqvCalibEngineDebug {
public:
    // The interface is not owned and outlives the driver.
    explicit CqvCalibDriver(CqvCalibDriver_Itf* itf);
    // Frees the observation table, which the driver builds and owns.
    ~CqvCalibDriver() override;

    // On: no abort on shots left over, no sequence stage, no snapshots.
    // Answers false.
    bool SetTolerantMode(bool on);

    // Progress. A false answer of the interface sets the cancel flag.
    bool SendProgress();
    bool IsCancelled() const { return m_cancelled; }
    bool ReportRms(double rms) override;
    bool ReportCount(int done, int total) override;

    // The interface's calibration-shot set (fetched afresh); first and last
    // answer 0 for an empty set.
    virtual bool IsShotSelected(int shot) const;
    virtual int GetFirstShot() const;
    virtual int GetLastShot() const;

    // Cameras of the initialised shots and positions of the initialised
    // features, in ascending id.
    virtual void WriteCameras();
    virtual void ClearAndWriteCameras();
    virtual void WritePoints();
    virtual void ClearAndWritePoints();

    // Graph construction.
    void RebuildObservationTable();
    void BuildNodes();
    void BuildSequenceNodes(int cameraInfo, bool oneSequence);
    void ResetFeatureNodes();
    int AddKnownPoints(const std::map<int, CqvVect3<double>>& points, bool rebuild, bool lock);
    // Mask bits 1 x, 2 y, 4 z.
    int SetFeaturePosition(int id, const CqvVect3<double>& point, int mask);
    // 13 while the solution is not in the user's axes.
    int ApplyFeatureConstraints();
    void ApplyPointRelation(CqvPtRelation_Itf* relation, int coordinate);
    // The value in units of the film back width; NaN when the camera
    // information is missing or has no usable width.
    double NormaliseByCameraInfo(double value, int cameraInfo);

    // Reference frame.
    void ApplyReferenceFrame(int& status, int& coordSystemStatus, bool& applied);
    int AlignToKnownPoints(bool strict);
    int ApplyUserAxes();
    int ApplyUserScale();
    // 12 when no frame can be formed (also with fewer than three features).
    int ApplyDefaultFrame(double scale, bool unused);

    // First camera values.
    int ResectShots(const std::set<int>& shots);
    int ResectShot(int shot);
    int ResectShotFromFeatures(int shot, const std::set<int>& features);
    // Positions of the shot that its consensus pose does not reproject: left
    // out, except that a feature placed from two views only loses its
    // position instead (known points keep theirs).
    void SettleResectionOutliers(int shot, const std::vector<int>& outliers);
    int InterpolateSequenceShots(const std::set<int>& targets, const std::set<int>& keys);
    static bool IsUninitialisedShot(CqvENode* node);
    int OrientPair(int first, int second, std::set<int> features, bool rotationOnly);
    static void SetSonLeafValues(CqvENodeCompositeVector* node, const double* values, int count);

    // Partial minimisations.
    int RefineShotsOneByOne(const std::set<int>& shots, const std::set<int>& features, int freeMask,
                            std::set<int>& failed, bool report, bool weighted);
    int RefineShots(const std::set<int>& shots, const std::set<int>& features, std::set<int>& failed,
                    bool report, bool weighted);
    int MinimiseSubset(const std::set<int>& shots, const std::set<int>& features, bool weighted);
    int RefineFeature(int feature, const std::set<int>& shots);
    int RefineFeatures(const std::set<int>& features, const std::set<int>& shots);
    void LockSharedCameraParameters(bool lock);
    // Opens a lock level over the shots alone, with what they share with
    // other cameras locked, when that is all that refining the shots one by
    // one with every feature and shared camera parameter held can touch;
    // false (nothing done) when something else could be reached.
    bool LockUnderShots(const std::set<int>& shots);
    bool ApplyShotOptions();

    // Features: first positions by triangulation, outlier release and the
    // records of their errors.
    int TriangulateFeature(int feature);
    // After a feature was placed from the views (matrices and observations
    // under the same index, shot of each index): true when every view
    // reprojects it within m_outlierDistance, or when, of three views or
    // more, most agree on a point and the rest are left out as gross
    // outliers. Otherwise the feature loses its position (false).
    bool ConfirmFeatureViews(int feature, const std::deque<CqvMthMatrix>& matrices,
                             const std::map<int, CqvVect3<double>>& points,
                             const std::vector<int>& viewShots);
    // 0 when at least one feature was triangulated. When the evaluation
    // released features, *triangulated becomes the features this call placed
    // and kept.
    int TriangulateFeatures(const std::set<int>& features, bool countProgress,
                            std::set<int>* triangulated = nullptr);
    void EvaluateFeatures(std::set<int>& released, bool final);
    // The features that the calibrated shots whose camera changed since the
    // last evaluation (or that joined or left the calibrated shots) observe.
    std::set<int> FeaturesOfChangedCameras();
    // A camera as the errors are measured from it: rotation, centre,
    // principal point, aspect ratio, focal length, distortion.
    using EvaluatedCamera = std::array<double, 17>;
    // Of the last evaluation that was not final: the calibrated shots'
    // cameras and each evaluated feature's number of observations.
    std::map<int, EvaluatedCamera> m_evaluatedCameras;
    std::map<int, std::size_t> m_evaluatedObservations;
    bool m_evaluationsKnown = false;
    // The typical error of newly placed features: the upper median, 3 for
    // two features or fewer.
    static double ReferenceError(const std::map<int, double>& errors);
    // Those at twice the reference error (at least 3 px); none when the
    // reference itself is 4 px or more.
    static std::set<int> FeaturesToRelease(const std::map<int, double>& errors);
    // Only when the interface allows it. Remove: node and record go;
    // discard: the observations go as well; neither: the position is
    // cleared. Both: false.
    bool ReleaseFeature(int feature, bool remove, bool discard);
    CqvNodeShot* FindFirstCalibratedShot(int feature) const;
    // The same when calibrated holds the ids of the calibrated shots (as
    // m_initializedShots does while features are triangulated).
    CqvNodeShot* FindFirstCalibratedShot(int feature, const std::set<int>& calibrated) const;
    CqvNodeShot* FindFirstObserver(int feature, const std::set<int>* calibrated) const;
    void FinishFeatureRecords(bool final);
    void StartFeatureCount(std::set<int>& features);

    // The initial pair: 5 the same shot twice, 6 a shot outside the
    // calibration shots.
    int InitialisePair();
    int ResectInitialShots();
    int InitialisePairFromObservations();
    // Whether at least half of the features that both shots observe have a
    // position: a relative orientation whose own markers do not agree with
    // it (their two views do not meet) is wrong, however well the few
    // placed ones fit.
    bool PlacesMostCommonFeatures(int a, int b, const std::set<int>& features) const;
    // Whether the pair's relative pose can be told right: more than
    // kFewestPoseMarkers common features, or other shots to calibrate that
    // will show a wrong one.
    bool PairIsChecked(int a, int b, const std::set<int>& features) const;
    // A free focal length of the pair's cameras starts where the markers of
    // the pair and of the shots that see them fit best (SearchStartFocal).
    void SearchPairFocal(int a, int b, const std::set<int>& features);
    int RefinePair();

    // Adding the remaining shots, nearest to the initial pair first. The two
    // flags of CalibrateRemainingShots and the snapshot level and range
    // bounds of CalibrateShotSet are accepted and not used. Shots that cannot
    // be added end in the uncalibrated set; strict mode then answers 10.
    virtual int RefineShotRange(int first, int last, int mask);
    virtual int CalibrateRemainingShots(bool, bool);
    void PrepareRemainingShots(std::set<int>& all, std::set<int>& calibrated);
    // 8 call again, 9 done, 2 cancelled.
    virtual int CalibrateShotSet(std::set<int>& calibrated, std::set<int>& todo, int perPass, int, int, int);
    virtual int CalibrateShot(int shot);
    virtual int RefineSequences(const std::set<int>& shots);
    // Whether the shot's resection waits for more of its markers placed.
    bool DefersResection(int shot, const std::set<int>& features);
    int MinimiseWithFallback(const std::set<int>& shots, const std::set<int>& features);
    // Above kAlwaysWhole shots, with nothing else holding the solution in
    // place: the first shot of the initial pair held and the second's centre
    // along the axis of the largest baseline component, so that the
    // similarity the solution could take leaves no singular system for each
    // step to be searched through. Answers the centre bit held (0: none).
    // anySize: whatever the number of shots.
    int HoldGauge(const std::set<int>& shots, const std::set<int>& features, bool anySize = false);
    void ReleaseGauge(int scale);
    // MinimiseWithFallback over the set, its gauge held.
    int MinimiseWhole(const std::set<int>& shots, const std::set<int>& features);
    // After shots were added: the whole set once it has grown by a fraction
    // since it was last minimised whole, else the added shots, their nearest
    // neighbours and the features the added shots see, the rest held.
    int MinimiseAfterAdding(const std::set<int>& calibrated, const std::set<int>& added,
                            const std::set<int>& features);
    void FindSequenceOfShot(int shot, int& sequence, int& first, int& last) const;
    // The interface's sequences with their shot ranges, in its order, and
    // the first and last calibration shot.
    struct SequenceTable {
        struct Range {
            int id, first, last;
        };
        std::vector<Range> ranges;
        int lowest = 0, highest = 0;
    };
    SequenceTable ReadSequenceTable() const;
    // The initialised features that pass the interface's observation filter.
    std::set<int> InitialisedFeatures(int filter) const;
    // Those of them the shot observes.
    std::set<int> InitialisedFeaturesSeenBy(int shot, int filter) const;

    // Key shots into shots (added to what it holds) and the initial pair:
    // the candidate pair of the smallest mean residual after a trial
    // calibration. Cancelled: both -1 and false.
    bool SelectInitialPair(std::set<int>& shots, int& first, int& second);
    // The whole run from the interface's problem to the solution written
    // back: 0, 2 cancelled, 5 and 6 initial pair invalid, 10 a shot not
    // added, kNotReprojected a solution that does not reproject its
    // markers, kNoBaseline shots taken from one place, kNotDetermined
    // cameras the markers do not determine precisely (also when no start
    // reprojects markers that hardly outnumber the unknowns), else the
    // failing stage's code.
    int RunCalibration(const CqvLockTable& options);
    // One run from the start focal lengths times m_startFocalScale.
    int RunFromStart(const CqvLockTable& options);
    // Whether some camera information has an estimated focal length (one
    // for each photograph, with ownEach).
    bool HasEstimatedFocal(bool ownEach = false) const;
    // The factor of the estimated focal lengths' start of the run under way,
    // and whether its pair may move them (SearchPairFocal).
    double m_startFocalScale = 1.0;
    bool m_searchFocal = true;
    // The codes of runs that a start far from the truth gives (a pair not
    // oriented, a shot not added, a solution that does not reproject or has
    // markers behind its cameras): the
    // run is tried again from these factors of the start, in this order,
    // until one calibrates.
    static constexpr double kStartRetries[] = {1.5, 1.0 / 1.5, 2.25, 1.0 / 2.25};
    static bool IsStartFailure(int code);
    // What a run that reached the precision judgement found: the squared
    // residuals of the markers it kept, how many it kept, how many numbers
    // of theirs are over the unknowns they fix, and where it put the cameras
    // and the points, by id.
    struct RunSolution {
        bool reached = false;
        double cost = 0.0;
        int observations = 0;
        int redundancy = 0, unknowns = 0;
        std::map<int, CqvVect3<double>> centres, points;
        std::map<int, CqvMatrix33> rotations;
    };
    RunSolution m_runSolution;
    // The run under way checked a solution whose markers hardly outnumber
    // its unknowns (fewer spare numbers than kProbedRedundancy of them).
    bool m_weakMarkers = false;
    // A solution with fewer of the markers' numbers over its unknowns is not
    // determined, whatever its figure.
    static constexpr int kFewestSpareNumbers = 2;
    // The solution of the run under way, once it reached the judgement.
    RunSolution CurrentSolution();
    // How far apart two solutions put the cameras after the similarity that
    // best carries the second's cameras and points onto the first's: the
    // largest centre distance as a share of the largest distance between
    // two of the first's cameras, and the largest turn, degrees (0 without
    // three common positions).
    struct Spread {
        double centre = 0.0, turn = 0.0;
    };
    static Spread SolutionSpread(const RunSolution& a, const RunSolution& b);
    // Whether a run fits its markers as well as another within what their
    // noise explains: then the markers cannot choose between them.
    static bool AlikeCost(const RunSolution& run, const RunSolution& best);
    // Solutions this far apart fit the markers as well as the one kept: its
    // cameras are not known better (lower bounds of CentreUncertainty's
    // figures for the run).
    Spread m_solutionSpread;
    // Problems of at most this many markers are also calibrated from other
    // starts after a success, to find a lower minimum or a rival one, and
    // their solution is minimised to the end (PolishSolution): their few
    // markers leave long flat valleys and other minima, and their runs are
    // quick. (A larger problem is minimised to the end too where a focal
    // length is estimated.)
    static constexpr std::size_t kProbedMarkers = 100;
    // ... and when the markers' numbers over the unknowns are fewer than this
    // share of the unknowns: markers well over them leave one minimum.
    static constexpr double kProbedRedundancy = 0.5;
    // Runs of a small problem that reached the judgement before one is kept,
    // unless a second one lands where the first did (within kSameCost of its
    // cost).
    static constexpr int kProbedRuns = 3;
    static constexpr double kSameCost = 1e-6;
    // The markers in the observation table.
    std::size_t CountObservations() const;
    // The whole solution minimised again (a large one also with its gauge
    // held), a few times, while that lowers its residuals by more than
    // kPolishGain: 2 cancelled, else 0. Run on small problems and on large
    // ones with an estimated focal length, a baseline and cameras the
    // markers nearly determine.
    int PolishSolution();
    static constexpr double kPolishTolerance = 1e-6;
    static constexpr int kPolishRounds = 4;
    static constexpr double kPolishGain = 0.01;
    // A large problem is polished only while CentreUncertainty is within
    // this (four times what a result may have): the valley's floor lies
    // lower, and a pan's figure higher.
    static constexpr double kPolishedUncertainty = 0.20;
    // The lowest initialised shot becomes the origin, its axes the world's.
    void ApplyReferenceShotFrame();

    // The mean residual above which a feature is bad, pixels.
    static constexpr double kBadFeatureError = 3.0;
    // Consensus estimates (pair orientation, resection, triangulation): a
    // position farther than this, pixels, from where the estimate of the
    // others puts it is a gross outlier. Well above what an estimate with
    // the distortion not yet known leaves on sound positions.
    static constexpr double kOutlierDistance = 20.0;
    // The distance in use; infinite, nothing is ever taken for an outlier.
    double m_outlierDistance = kOutlierDistance;
    // Takes one observation out of the observation table for the rest of
    // the run and records it.
    void LeaveOutObservation(int shot, int feature);
    // (shot, feature) of the observations left out since the table was
    // built.
    std::set<std::pair<int, int>> m_leftOut;
    // feature -> shot -> residual length (pixels) of every observation of
    // the initialised features in the initialised shots.
    std::map<int, std::map<int, double>> ResidualLengths(const std::set<int>& shots,
                                                         const std::set<int>& features);
    // The fewest common markers from which a pair is oriented when other
    // shots are to be added (one more when the pair is all there is).
    static constexpr int kFewestPoseMarkers = 6;
    // The run's answer for a solution that does not reproject its markers.
    static constexpr int kNotReprojected = 17;
    // The run's answer when the shots were taken from one place (a tripod
    // pan): the markers' depths, and with them the focal length, are not
    // determined.
    static constexpr int kNoBaseline = 18;
    // The largest distance between two calibrated camera centres below this
    // share of the markers' median distance from the cameras: no baseline.
    static constexpr double kBaselineShare = 0.05;
    // kNoBaseline when the calibrated shots have no baseline, else 0.
    int CheckBaseline();
    // Where the figure does not call the solution precise: kNoBaseline when
    // the markers fit cameras at one centre (the centres' middle, the
    // points free along their rays) not significantly worse than the
    // solution with its baseline; 2 cancelled, else 0, the solution as it
    // was.
    int CheckOnePlace();
    // How far the least determined camera centre may be off, as a share of
    // the largest distance between two centres: the expected worst centre
    // error after the similarity that best fits the solution onto the
    // truth, from the reprojection residuals and their derivatives over
    // every unknown of the run (pose per shot, each free intrinsic value
    // once per leaf, three per point); infinite when the markers leave a
    // direction open, kNotJudged when known points or panoramic shots give
    // the solution its frame.
    double CentreUncertainty();
    static constexpr double kNotJudged = -1.0;
    // The expected largest of the shots' centre errors, in units of the
    // root of the largest centre variance (measured on scenes of known
    // truth: the worst of three to eight correlated centres).
    static constexpr double kWorstCentreFactor = 1.4;
    // The run's answer when the markers do not determine the camera centres
    // within kCentreUncertainty of the distance between them, or their
    // turns within kTurnUncertainty degrees. Up to kPreciseCentres and
    // kPreciseTurn the result is precise; between, imprecise, and the caller
    // asks whether to take it.
    static constexpr int kNotDetermined = 19;
    static constexpr double kCentreUncertainty = 0.05;
    static constexpr double kPreciseCentres = 0.01;
    static constexpr double kTurnUncertainty = 1.0;
    static constexpr double kPreciseTurn = 0.5;
    enum class Precision { kPrecise, kImprecise, kUndetermined };
    // kNotJudged counts as precise, NaN as undetermined.
    static Precision JudgePrecision(double centre, double turn);
    // CentreUncertainty of the last run's solution (kNotJudged before), and
    // what it found of the least determined camera's turn, degrees.
    double m_centreUncertainty = kNotJudged;
    double m_turnUncertainty = kNotJudged;
    // A camera whose free focal length came out negative, rolled half a
    // turn, projects as the same camera with the positive focal length: put
    // right, with every camera that shares the focal length. Answers how
    // many focal lengths were turned.
    int RepairFocalSigns();
    // The run's answer for a solution with a camera of a focal length that
    // is not positive, or with placed features behind a camera that sees
    // them (more than a stray one): no photograph shows such a thing.
    static constexpr int kWrongSide = 20;
    // kWrongSide (the shots in m_wrongSideShots) or 0.
    int CheckCameraSides();
    std::set<int> m_wrongSideShots;
    // The shots of which at least as many markers were left out as kept
    // (and at least kFewestDisagreeing): their camera is not the one the
    // photograph was taken with (a mirrored photograph, or markers on other
    // points). Taken out of the solution, recorded in the uncalibrated shots
    // and in m_disagreeingShots; none when they would be half the shots.
    void LeaveOutDisagreeingShots();
    std::set<int> m_disagreeingShots;
    static constexpr int kFewestDisagreeing = 3;
    // A bad feature of three or more views of which all but one agree: that
    // one is left out, the feature placed from the others. False, nothing
    // changed, otherwise.
    bool LeaveOutLoneView(int feature, const std::set<int>& shots);
    // More features behind a camera than this are no stray one.
    static constexpr int kStrayBehind = 1;
    // The residual, pixels, of the observations LeaveOutLoneView left out,
    // by (shot, feature).
    std::map<std::pair<int, int>, double> m_leftOutErrors;
    // Why features lost their position in the final check: the view of the
    // largest residual and that residual, pixels, when released.
    std::map<int, std::pair<int, double>> m_releasedFeatures;
    // The fewest markers that hold a shot's pose after a release.
    static constexpr int kShotMarkers = 6;
    // Rounds of release and minimisation of the final check.
    static constexpr int kCheckRounds = 3;
    struct ReprojectionFigures {
        int observations = 0;
        double rms = 0.0;
        // Features whose mean residual exceeds kBadFeatureError.
        std::set<int> bad;
    };
    // Over every observation of the features in the initialised shots.
    ReprojectionFigures MeasureReprojection(const std::set<int>& shots, const std::set<int>& features);
    // After the last minimisation: 0 when the solution reprojects its
    // markers (RMS and every feature's mean residual within
    // kBadFeatureError). Otherwise the bad features other than known points
    // are released, when all released are at most half of all and no shot
    // that loses markers keeps less than half of them or fewer than
    // kShotMarkers, and the solution is minimised again, for at most
    // kCheckRounds rounds; kNotReprojected when it still does not reproject,
    // 2 when cancelled.
    int CheckReprojection();

    // After every shot was added: a distortion that is estimated is kept
    // only where it lowers the residuals beyond the noise (against the
    // solution minimised with it at 0); else it stays at 0, held for the
    // rest of the run. 2 when cancelled, else 0.
    int SettleDistortion();
    // After every shot was added: the photographs of a device that gives
    // each its own estimated focal length have one each only where the
    // markers tell them apart (one each lowers the residuals beyond what
    // the noise would), else they share one. Both ways: from shots added
    // with one focal length (m_tieFocals) and from shots added with their
    // own. 2 when cancelled, else 0.
    int SettleFocals();
    // Whether a shot's lens distortion folds the image: r (1 + k r^2) turns
    // back before the farthest corner, so two directions would meet on one
    // pixel. No lens does that; such a value only soaks up the markers'
    // noise where they leave few spare numbers.
    bool DistortionFolds(int shot) const;
    // The shots among these whose free distortion folds the image.
    std::set<int> FoldingDistortions(const std::set<int>& shots) const;
    // Each free distortion of these shots that folds the image is set to 0
    // and held there, and the solution minimised again, until none folds
    // (at most kFoldRounds rounds). 2 when cancelled, 1 when one was held,
    // else 0.
    int HoldFoldingDistortions(const std::set<int>& shots, const std::set<int>& features);
    static constexpr int kFoldRounds = 3;

    // Final refinement, cameras fixed, one group of related features at a
    // time.
    int FinalMinimisation(int filter);
    static void MergeOverlappingGroups(std::vector<std::set<int>>& groups);

    CqvCalibProgress m_progress;
    std::set<std::int32_t> m_uncalibratedShots;
    // Shots in the set when it was last minimised whole while adding shots.
    std::size_t m_wholeMinimisedShots = 0;
    // Read once while shots are added; null otherwise.
    const SequenceTable* m_sequenceTable = nullptr;
    bool m_abortOnUncalibrated = true;
    bool m_skipSequenceStage = false;
    bool m_snapshot = true;
    double m_defaultTolerance = 0.001;
    std::uint8_t m_runArgument = 0;
    bool m_alignedToPoints = false;
    bool m_axesApplied = false;
    CqvCalibDriver_Itf* m_itf;
    bool m_cancelled = false;

    // Added for the start and distortion handling of small problems.
    // Held distortions while shots are added (CqvCalibDriverShots.cpp):
    // the free distortions of the shots are locked at their value when the
    // markers of the shots and features leave fewer spare numbers than a
    // few for each; the shots locked, to release.
    std::vector<int> HoldFewDistortions(const std::set<int>& shots, const std::set<int>& features);
    void ReleaseDistortions(const std::vector<int>& shots);
    int MinimiseAdded(const std::set<int>& calibrated, const std::set<int>& added,
                      const std::set<int>& features);
    // Set when a distortion was held in this run: the settling estimates it
    // first.
    bool m_heldDistortion = false;
    // Set for a run whose shots of a device with an estimated focal length
    // each are added with one focal length for all (CqvCalibDriverGraph.cpp).
    bool m_tieFocals = false;
    // Whether the shot's focal length is free and no other shot's.
    bool OwnFreeFocal(int shot);
    // The focal length of each shot when the remaining shots start to be
    // added; a shot's own free focal length still at it is moved before
    // its resection as the placed shots' moved, in proportion (middle).
    std::map<int, double> m_startFocals;
    void StartFromPlacedFocals(int shot);
    // False, the shot cleared and its focal length back at start, when its
    // resection changed that focal length (the projection matrix's) and
    // its markers' mean residual is beyond the outlier distance.
    bool ProjectionResectionHolds(int shot, const std::set<int>& features, double start);
};
