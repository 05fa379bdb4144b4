// The program's own state in a document: the mode of each workflow step, the
// settings record of every tool (served to the tool-properties panel under the
// data ids of the block 8000000, for the tool type the panel passes as the
// request's context) and the output path of object movies. It also loads
// photographs as new shots with their camera device and scene camera, removes
// shots, asks before a file is overwritten and tells the active tool when its
// settings changed. The document kernel derives from it and from the sibling
// sub-kernels it works through, and hands it their pointers.
#pragma once

#include "foundation/text/CqvString.h"
#include "kernel/data/CqvComputationProgress_Itf.h"
#include "kernel/kernels/CqvSubKernel.h"
#include "kernel/preferences/CtfkToolData_Itf.h"
#include "kernel/preferences/CtfkToolProperties.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CqvCameraDevice;
class CqvDataControl;
class CqvLocatorKernel;
class CqvShot;
class CsgKernel;
class CsgTransformParams;
class CshotKernel;

class CtfkTessaformKernel : public CqvSubKernel,
                            public virtual CqvComputationProgress_Itf,
                            public CtfkToolData_Itf {
public:
    // Value ids.
    static constexpr std::int32_t kSnapLocatorId = 8000004;
    static constexpr std::int32_t kSnapVertexId = 8000006;
    static constexpr std::int32_t kSnapEdgeId = 8000007;
    static constexpr std::int32_t kSnapFaceId = 8000008;
    static constexpr std::int32_t kSnapAxisId = 8000009;
    static constexpr std::int32_t kToolFlagId = 8000010;
    static constexpr std::int32_t kSnapToDistanceId = 8000011;
    static constexpr std::int32_t kSnapDistanceId = 8000012;
    static constexpr std::int32_t kAxisId = 8000013;
    static constexpr std::int32_t kAxesId = 8000014;
    static constexpr std::int32_t kClosedLineId = 8000015;
    static constexpr std::int32_t kForcePlanarId = 8000016;
    static constexpr std::int32_t kLineFlagId = 8000017;
    static constexpr std::int32_t kDefineModeId = 8000018;
    static constexpr std::int32_t kPlaneChoiceId = 8000019;
    static constexpr std::int32_t kPlaneChoiceListId = 8000020;
    static constexpr std::int32_t kPrimitiveTypeId = 8000022;
    static constexpr std::int32_t kScaleModeId = 8000023;
    static constexpr std::int32_t kExtrudeSizeId = 8000024;
    static constexpr std::int32_t kExtrudeScaleId = 8000025;
    static constexpr std::int32_t kBevelSizeId = 8000026;
    static constexpr std::int32_t kBevelSubdivisionId = 8000027;
    static constexpr std::int32_t kAutoRepeatId = 8000028;
    static constexpr std::int32_t kCenterSnapId = 8000029;
    static constexpr std::int32_t kOrientationModeId = 8000030;
    static constexpr std::int32_t kResetPivotId = 8000031;
    static constexpr std::int32_t kEditPivotId = 8000032;
    static constexpr std::int32_t kPivotXId = 8000033;
    static constexpr std::int32_t kPivotYId = 8000034;
    static constexpr std::int32_t kPivotZId = 8000035;
    static constexpr std::int32_t kNeighbourCountId = 8000036;
    static constexpr std::int32_t kPinOptionId = 8000037;
    static constexpr std::int32_t kAlwaysTrueId = 8000038;
    static constexpr std::int32_t kAutomatchingId = 8000039;
    static constexpr std::int32_t kMeasurementId = 8000040;
    static constexpr std::int32_t kMeasurementUnitId = 8000041;
    static constexpr std::int32_t kLineCount1Id = 8000043;
    static constexpr std::int32_t kLineCount2Id = 8000044;
    static constexpr std::int32_t kUpAxisId = 8000046;
    static constexpr std::int32_t kUpAxisListId = 8000047;
    static constexpr std::int32_t kScaleId = 8000048;
    static constexpr std::int32_t kOrientationId = 8000049;
    static constexpr std::int32_t kDynamicModeId = 8000050;
    static constexpr std::int32_t kColorId = 8000051;
    static constexpr std::int32_t kObjectMoviePathId = 8000053;
    // Action ids.
    static constexpr std::int32_t kSelectionModeAction = 8000056;
    static constexpr std::int32_t kModellingToolAction = 8000057;
    static constexpr std::int32_t kPrimitiveAction = 8000058;
    static constexpr std::int32_t kCalibrationToolAction = 8000061;
    static constexpr std::int32_t kTexturingToolAction = 8000062;
    static constexpr std::int32_t kIntegrationRequest2Action = 8000068;
    static constexpr std::int32_t kIntegrationRequest1Action = 8000069;
    static constexpr std::int32_t kApplyWorldSpaceAction = 8000070;
    static constexpr std::int32_t kCancelWorldSpaceAction = 8000071;
    static constexpr std::int32_t kApplyRefDistanceAction = 8000072;
    static constexpr std::int32_t kCancelRefDistanceAction = 8000073;

    // The scene-graph values this kernel refreshes.
    static constexpr std::int32_t kSceneChangedId = 15000596;

    // The device a new shot gets when the document has none selected.
    static constexpr double kDefaultFieldOfView = 49.1343;

    CtfkTessaformKernel();
    ~CtfkTessaformKernel() override;

    void RegisterIds() override;
    void SetValue(CqvDataControl& request) override;
    void GetValue(CqvDataControl& request) override;
    void SetActionValue(CqvDataControl& request) override;
    void GetActionValue(CqvDataControl& request) override;

    // The sibling sub-kernels, set by the document kernel.
    void SetKernels(CshotKernel* shots, CsgKernel* scene, CqvKernel* main, CqvLocatorKernel* locators);
    CshotKernel* GetShotKernel() const { return m_shotKernel; }
    CsgKernel* GetSceneKernel() const { return m_sceneKernel; }
    CqvLocatorKernel* GetLocatorKernel() const { return m_locatorKernel; }

    // What the application's scene does when the world space being defined
    // is applied or dropped; unset hooks do nothing.
    void SetWorldSpaceHooks(std::function<void()> apply, std::function<void()> cancel);
    // What the document does when the selection type (8000056) is written:
    // the selection tool follows it. Unset, the value is only stored.
    void SetSelectionTypeHook(std::function<void(std::int32_t)> hook) { m_selectionTypeHook = std::move(hook); }

    // Tool-property records, one per tool type 1 to 18 but 14.
    CtfkToolProperties* GetToolProperties(int type) override;
    // Replaces the record of a type that has one, deleting the former; false,
    // deleting the given record, for any other type.
    bool SetToolProperties(int type, std::unique_ptr<CtfkToolProperties> record);
    void ResetToolProperties();
    void RefreshToolData(int type) override;

    // Workflow step (1 to 6) and the modes of the steps.
    void SetWorkflowStep(std::int32_t step) { m_workflowStep = step; }
    std::int32_t GetWorkflowStep() const { return m_workflowStep; }
    std::int32_t GetSelectionMode() const { return m_selectionMode; }
    std::int32_t GetModellingTool() const { return m_modellingTool; }
    std::int32_t GetPrimitive() const { return m_primitive; }
    std::int32_t GetCalibrationTool() const { return m_calibrationTool; }
    std::int32_t GetTexturingTool() const { return m_texturingTool; }
    // The step toolbars write their choices directly, without a change notice.
    void SetSelectionKindValue(std::int32_t kind) { m_selectionMode = kind; }
    void SetModellingTool(std::int32_t choice) { m_modellingTool = choice; }
    void SetCalibrationTool(std::int32_t choice) { m_calibrationTool = choice; }
    void SetTexturingTool(std::int32_t choice) { m_texturingTool = choice; }

    const CqvString& GetObjectMoviePath() const { return m_objectMoviePath; }

    // The document operations of the document kernel: the state reset, then
    // the main kernel's own load or empty.
    bool LoadDocumentAndScene(const CqvString& path);
    void EmptyDocumentAndScene();

    // Photographs as new shots. With device id -1 each photograph gets a new
    // camera device of that name and horizontal field of view (degrees). The
    // object transform places the scene cameras (null: none). Several files
    // load as one group that a failure undoes whole.
    void LoadImages(const std::vector<CqvString>& files, int fieldMode, const CsgTransformParams* transform,
                    std::int32_t deviceId, const CqvString& deviceName, double fieldOfView);
    // The new shot's id, or -1 when the photograph could not be read, the
    // device id names no device or the user cancelled; nothing stays then.
    std::int32_t LoadImageAsShot(const CqvString& path, int fieldMode, const CsgTransformParams* transform,
                                 std::int32_t deviceId, const CqvString& deviceName, double fieldOfView);

    // The first selected camera device, or a new one made and selected.
    std::int32_t GetCameraDeviceForNewShot();
    CqvCameraDevice* GetCameraDeviceRecordForNewShot();
    // Added to the database at once and selected alone.
    std::int32_t AddCameraDevice(const CqvString& name, double fieldOfView);

    // Each shot with its scene camera, as one undoable group.
    void RemoveShot(CqvShot* shot);
    void RemoveShots(const std::vector<CqvShot*>& shots);

    // Whether the file may be written: an existing file is asked about once
    // (confirmed records the answer for the files that follow), and a file
    // that cannot be written is reported. The file itself is left alone.
    bool CheckOverwriteFile(const CqvString& path, bool& confirmed);

private:
    void ResetState();
    void PublishToolUpdate(std::int32_t value);
    bool MeshRule();
    void GetToolValue(CqvDataControl& request, CtfkToolProperties& record);
    void SetToolValue(CqvDataControl& request, CtfkToolProperties& record);
    std::int32_t LoadShot(const CqvString& path, int fieldMode, const CsgTransformParams* transform,
                          std::int32_t deviceId, const CqvString& deviceName, double fieldOfView);
    void RemoveShotInGroup(CqvShot* shot);

    CshotKernel* m_shotKernel = nullptr;
    CsgKernel* m_sceneKernel = nullptr;
    CqvKernel* m_appMainKernel = nullptr;
    CqvLocatorKernel* m_locatorKernel = nullptr;
    CqvString m_objectMoviePath;
    std::int32_t m_selectionMode = 0;
    std::int32_t m_modellingTool = 0;
    std::int32_t m_calibrationTool = 0;
    std::int32_t m_texturingTool = 0;
    std::int32_t m_primitive = 0;
    std::array<std::unique_ptr<CtfkToolProperties>, kCtfkToolTypeCount> m_toolProperties;
    std::int32_t m_workflowStep = 1;
    std::function<void()> m_applyWorldSpace;
    std::function<void()> m_cancelWorldSpace;
    std::function<void(std::int32_t)> m_selectionTypeHook;
};
