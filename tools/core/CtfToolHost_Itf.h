// What the application's tools reach of the program above them: the document's
// scene, the active 3D view, redraws, the assistant panel, property pages,
// the workflow step, tool-choice values, the tool-property records and the
// scene's manipulators and hovered element; for the application's own parts
// also the document's kernel, database, tool controller and 3D views and the
// texture operations of the commands. The application installs one host
// (CtfInstallToolHost); without one the free functions do nothing.
#pragma once

#include "foundation/text/CqvString.h"

#include <vector>

class CqvDatabase;
class CqvLocatorKernel;
class CsgKernel;
class CsgScene;
class CsgTransformed;
class CsgWorldSpace;
class CtfkKernel;
class CtfkToolData_Itf;
class CtfToolController;
class Ctf3DView_Itf;

class CtfToolHost_Itf {
public:
    virtual ~CtfToolHost_Itf() = default;

    virtual CsgScene* GetScene() = 0;
    virtual Ctf3DView_Itf* GetActive3DView() = 0;
    virtual void RedrawAllViews() = 0;
    virtual void SetAssistantTexts(const CqvString& instruction, const CqvString& keys) = 0;
    virtual void ShowPage(int pageId) = 0;
    virtual int GetWorkflowStep() = 0;
    virtual int GetToolChoiceValue(int choiceId) = 0;
    // The application sub-kernel's tool records; null without a document.
    virtual CtfkToolData_Itf* GetToolData() = 0;
    // The document's coordinate system, null without one.
    virtual CsgWorldSpace* GetWorldSpace() = 0;
    virtual CsgTransformed* GetHoveredElement() = 0;
    // The preferences the tools read (zoom ratio and the like); def without.
    virtual int GetIntPreference(const char* name, int def) = 0;
    // The document's scene kernel, through which the tools' edits become
    // undoable; null without a document.
    virtual CsgKernel* GetSceneKernel() { return nullptr; }
    // The document's locator kernel (markers); null without a document.
    virtual CqvLocatorKernel* GetLocatorKernel() { return nullptr; }
    // A colour preference as red, green, blue; false leaves rgb as it was.
    virtual bool GetColorPreference(const char* name, unsigned char rgb[3]) = 0;

    // The open document's kernel, database and tool controller; null
    // without a document.
    virtual CtfkKernel* GetKernel() { return nullptr; }
    virtual CqvDatabase* GetDatabase() { return nullptr; }
    virtual CtfToolController* GetToolController() { return nullptr; }
    // The 3D views visible in the frame's arrangement, the active one among
    // them; empty without a main window.
    virtual std::vector<Ctf3DView_Itf*> Get3DViews() { return {}; }
    // Every visible 3D view to be repainted at its next paint.
    virtual void InvalidateAllViews() {}
    // The commands' texture operations: open the textures in the outside
    // editor, load again the texture files changed outside.
    virtual void OpenImagesInEditor() {}
    virtual void ReloadModifiedImages() {}
    // The commands' refresh of the scene's materials after a tool gave a
    // face a new material.
    virtual void UpdateSceneMaterials() {}
};
