// The tools that place markers (the image positions of locators) in the 3D
// views that look through a shot: Ctrl+click starts a new locator, a click
// adds the selected locator's marker in another shot or selects the locator
// under the pointer. With automatching a new marker is also predicted in the
// other calibrated shots shown in the views. The calibration variant makes
// locators that the calibration computes and never automatches.
#pragma once

#include "foundation/geometry/CqvVect2.h"
#include "tools/navigation/CtfMagnifier.h"
#include "tools/core/CtfTool.h"

class CsgLocator;
class CqvShot;
class Ctf3DView_Itf;

class CtfMarkerTool : public CtfTool {
public:
    static constexpr std::int32_t kHelpMessage = 8000122;
    static constexpr std::int32_t kKeysText = 8001008;
    static constexpr std::int32_t kNewCursor = 201;
    static constexpr std::int32_t kAddCursor = 202;
    static constexpr std::int32_t kNoneCursor = 200;
    static constexpr int kPropertiesIndex = 13;

    enum class ClickState { kNone, kNewLocator, kAddMarker, kSelectLocator };

    CtfMarkerTool();
    ~CtfMarkerTool() override;

    const char* GetClassName() const override { return "CtfMarkerTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void ShowAssistantTexts() override;

    virtual void CreateNewLocator(const CqvVect2<double>& position, std::int32_t shotId);

    ClickState GetClickState() const;
    CsgLocator* GetTargetLocator() const { return m_targetLocator; }
    bool IsViewLocked() const { return m_viewLocked; }
    CtfMagnifier& GetMagnifier() { return m_magnifier; }
    bool IsMagnifierOpen() const { return m_magnifierOpen; }
    // The instruction shown last in the assistant panel.
    std::int32_t GetInstructionId() const { return m_instructionId; }

protected:
    // The instruction of the present state.
    virtual std::int32_t InstructionId();
    bool Automatching();
    // Predicts the clicked feature in the other calibrated shots shown in
    // the views and makes one locator with all the markers.
    void CreateMatchedLocator(const CqvVect2<double>& position, std::int32_t shotId);

    void CloseMagnifier();
    void OpenMagnifier(const CqvToolEvent& event, Ctf3DView_Itf& view, std::int32_t shotId);
    // Whether the window point falls on the shot's photograph.
    static bool OnPhotograph(Ctf3DView_Itf& view, std::int32_t shotId, const CqvPoint& point);

    CtfMagnifier m_magnifier;
    bool m_magnifierEnabled = false;
    bool m_magnifierOpen = false;
    bool m_newLocator = true;
    bool m_addMarker = false;
    bool m_selectLocator = false;
    bool m_cancelled = false;
    CsgLocator* m_targetLocator = nullptr;
    bool m_viewLocked = false;
    bool m_automatching = false;
    std::int32_t m_instructionId = -1;

private:
    void ClassifyClick(const CqvToolEvent& event);
    CsgLocator* UpdateSelectedLocator();

    // The press's shot, kept until the release.
    std::int32_t m_pressShot = -1;
    bool m_pressed = false;
};

class CtfCalibMarkerTool : public CtfMarkerTool {
public:
    static constexpr std::int32_t kHelpMessage = 8000123;
    static constexpr int kPropertiesIndex = 14;

    CtfCalibMarkerTool();
    const char* GetClassName() const override { return "CtfCalibMarkerTool"; }
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void CreateNewLocator(const CqvVect2<double>& position, std::int32_t shotId) override;

protected:
    std::int32_t InstructionId() override;
};
