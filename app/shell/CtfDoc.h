// The open project: the one document of the program. It owns the kernel
// (data server, database, undo history and every sub-kernel), the tool
// controller and the scene; opens and saves project files, answers whether
// the project is modified, keeps the window title in step with the project's
// name and brings everything back to the start state for a new project.
// The single-document manager's part (the save-changes question, Save and
// Save As) is here too.
#pragma once

#include "app/kernels/CtfKernelTypes.h"
#include "app/shell/CtfScene.h"
#include "app/kernels/CtfkKernel.h"

#include <functional>

class CtfDoc {
public:
    CtfDoc();
    virtual ~CtfDoc();
    CtfDoc(const CtfDoc&) = delete;
    CtfDoc& operator=(const CtfDoc&) = delete;

    CtfkKernel& GetKernel() { return m_kernel; }
    CtfToolController& GetToolController() { return m_tools; }
    CtfScene* GetScene() { return &m_scene; }

    // Loads a project file into the (emptied) document; true when it loaded.
    virtual bool OpenProject(const CqvString& path);
    // Saves the document under the path; true when it was written.
    virtual bool SaveProject(const CqvString& path);
    // A copy of the document under the path (the rescue file): name,
    // modified flag, history and the recent files stay as they are.
    bool SaveTo(const CqvString& path);
    // Empties the document and resets tools, scene and workflow.
    virtual void ResetDocument();
    // The kernel's document name becomes the path and the title.
    virtual void UpdatePathAndTitle();

    // The platform document's hooks.
    bool OnNewDocument();
    bool OnOpenDocument(const CqvString& path);
    // The path with its extension made ".qvi"; when that names another,
    // existing file, the overwrite question comes first and No saves nothing.
    bool OnSaveDocument(const CqvString& path);
    bool IsModified();
    void DeleteContents() { ResetDocument(); }

    // The save-changes question of a modified document ("Save changes to
    // %s?", Yes, No, Cancel): Yes saves (asking for a name when it has
    // none); false when the user cancels or the save fails.
    bool SaveModified();
    // Save: under its name, or as Save As without one. Save As: asks for a
    // name first. False when cancelled or failed.
    bool DoFileSave();
    bool DoSave(const CqvString& path);

    const CqvString& GetPathName() const { return m_pathName; }
    // "Untitled" (message 100044) until the document has a name.
    const CqvString& GetTitle() const { return m_title; }
    // The frame's title: "<title> - Quarvel Tessaform".
    CqvString GetFrameTitle() const;

    // The workflow step, 1 Load Images to 6 Export.
    int GetWorkflowStep() const { return m_workflowStep; }
    void SetWorkflowStep(int step) { m_workflowStep = step; }

    // Asks the save path of Save As; empty when cancelled. The application
    // supplies the file dialog.
    void SetSavePathChooser(std::function<CqvString(const CqvString& proposed)> chooser) {
        m_chooseSavePath = std::move(chooser);
    }
    // Told when the title changed.
    void SetTitleListener(std::function<void()> listener) { m_titleChanged = std::move(listener); }

    // The window title of the program.
    static constexpr const char* kWindowTitle = "Quarvel Tessaform";
    static constexpr const char* kExtension = ".qvi";

private:
    void RecordProducer();
    void SetDefaultTitle();

    CtfkKernel m_kernel;
    // The scene owns the manipulators that the tool controller registers:
    // it outlives the controller.
    CtfScene m_scene;
    CtfToolController m_tools;
    CqvString m_pathName;
    CqvString m_title;
    int m_workflowStep = 1;
    std::function<CqvString(const CqvString&)> m_chooseSavePath;
    std::function<void()> m_titleChanged;
};

// The open document, null when none.
CtfDoc* GetDocument();
