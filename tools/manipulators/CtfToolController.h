// The tool controller of a document's 3D views: it makes every tool of the
// application by class name (a class not built is skipped), registers the
// scene's manipulators, activates tools with the matching page of the
// tool-properties panel, switches the manipulators and keeps the modelling
// toolbar's choice in step, picks manipulators and hovered objects by OpenGL
// picking, handles the application keys and follows the scene's
// notifications.
#pragma once

#include "kernel/data/CqvSubscriber.h"
#include "toolkit/core/CqvToolController.h"

#include <cstdint>
#include <string>

class CsgTransformed;
class CtfManip;
class CtfSceneManipulators;

class CtfToolController : public CqvToolController, public CqvSubscriber {
public:
    // Manipulator kinds of ShowManipulator.
    static constexpr int kTranslate = 0;
    static constexpr int kRotate = 2;
    static constexpr int kScale = 3;
    static constexpr int kPin = 4;
    static constexpr int kSnap = 5;
    static constexpr int kNone = 6;

    static constexpr std::int32_t kModellingChoiceId = 8000057;
    static constexpr std::int32_t kCalibrationChoiceId = 8000061;
    static constexpr std::int32_t kViewMenu = 195;

    CtfToolController();
    ~CtfToolController() override;

    const char* GetClassName() const override { return "CtfToolController"; }

    // The scene's manipulators: the camera gizmo among the secondary tools;
    // pin, translate, rotate, scale and snap among the manipulators.
    void RegisterSceneManipulators(CtfSceneManipulators& manipulators);

    void ActivateTool(const std::string& className);
    void ShowManipulator(int kind);
    void ShowTranslate();
    void ShowRotate();
    void ShowScale();
    void ShowPinManipulator();
    void ShowSnapManipulator();
    void StartSplit();
    void StartCreateFace();
    void StartExtrude();
    void ReactivateShownManipulator();
    CqvTool* GetToolForHelp() const;
    void SetSelectionToolOption(std::int32_t value);
    void ShowStatusTexts();

    // The page ActivateTool shows for a class; -1 for no change.
    int PageOf(const std::string& className);

    std::int32_t GetCursor(const CqvToolEvent& event) override;
    std::int32_t GetContextMenu(const CqvToolEvent&) override { return kViewMenu; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyUp(const CqvToolEvent& event) override;
    CqvTool* PickManipulator(const CqvToolEvent& event) override;
    void DisposeTool(CqvTool*) override {}

    void Notify(CqvNotifier& notifier) override;

private:
    // The scene's manipulators in the order translate, rotate, scale, lock,
    // snap; absent ones are null.
    CtfManip* Manip(int kind) const;
    CtfManip* FirstShown() const;
    bool IsShown(int kind) const;
    void ShowAndChoose(int kind, std::int32_t choice);
    void StartTool(const char* className, std::int32_t choice);
    void ClearHovered();
    bool IsLocatorSelected() const;
    // Picks with the scene in the event's 3D view; the hit object or null.
    CsgTransformed* PickInView(const CqvToolEvent& event, int pickMode);

    CtfSceneManipulators* m_manipulators = nullptr;
};

