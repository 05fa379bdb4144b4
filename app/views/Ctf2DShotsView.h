// The shot strip of the open document: the slide strip bound to the
// document's kernel and the application's preferences, with its own tool
// controller holding the strip's selection tool. It lays itself out again
// after every shot notification and drops the thumbnails of shots whose
// photographs failed to load.
#pragma once

#include "app/views/Ctf2DDiaposView.h"

class CqvDragEvent;
class CqvDragObject;
class CqvToolController;
class CsgCamera;

class Ctf2DShotsView : public Ctf2DDiaposView {
public:
    Ctf2DShotsView();
    // The controller, and with it the tool, goes before the strip.
    ~Ctf2DShotsView() override;
    const char* GetClassName() const override { return "Ctf2DShotsView"; }

    // The kernel of the open document; null without one.
    CqvKernel* GetKernel() override;
    CqvPreferences* GetPreferences() override;
    // The wait cursor around the rebuilding of every thumbnail.
    void BeginLongOperation() override;
    void EndLongOperation() override;
    // The strip's mouse events go to its own controller, which
    // GetToolController therefore answers.
    CqvTool* GetTool() override;
    // Nothing is painted without an open document.
    void PaintIfDocument(Cqv2DDraw* draw) override;
    // A camera is accepted; dropping it changes nothing.
    bool CanAcceptDrop(CqvDragEvent& event) override;
    void Notify(CqvNotifier& notifier) override;

    // The camera a drag carries, null when it carries something else.
    static CsgCamera* GetDraggedCamera(const CqvDragObject* object);

private:
    CqvToolController* controller;
};
