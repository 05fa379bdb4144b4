#include "app/kernels/CtfkKernel.h"

#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "scene/files/CsgProjectFiles.h"
#include "scene/objects/CsgScene.h"
#include "texture/CtxTextureCommands.h"

#include <memory>

CtfkKernel::CtfkKernel(CqvPreferencesKernel* preferences) {
    SetActionHandler(this);
    SetProjectFiles(&CsgProjectFiles::GetInstance());
    GiveMaterialManager();

    // Each attach registers the sub-kernel's block; the preferences kernel
    // first, so that its notices go to this document from now on.
    if (preferences != nullptr)
        preferences->Attach(this, this, preferences);
    CqvKernel::Attach(this, this, preferences);
    CqvProgressKernel::Attach(this, this, preferences);
    CqvIOKernel::Attach(this, this, preferences);
    CshotKernel::Attach(this, this, preferences);
    CsgKernel::Attach(this, this, preferences);
    CqvLocatorKernel::Attach(this, this, preferences);
    CqtPrefsKernel::Attach(this, this, preferences);
    CtfkTessaformKernel::Attach(this, this, preferences);

    SetLabelMode(false);
    SetUndoLimit(kUndoLimit);
    CqvKernel::GetDatabase()->SetCurrentFrame(0);

    SetKernels(this, this, this, this);
    SetLocatorKernel(this);
    SetSceneKernel(this);
    SetTextureCommands(std::make_unique<CtxTextureCommands>(static_cast<CsgKernel&>(*this)));
}

CtfkKernel::~CtfkKernel() {
    // Deleted actions may reach their sub-kernels, which go before the main
    // kernel that owns the history.
    ClearUndoHistory();
    // The preferences kernel outlives every document: it must not keep
    // sending to this one.
    if (CqvPreferencesKernel* preferences = CqvKernel::GetPreferencesKernel())
        preferences->DetachFrom(this);
}

void CtfkKernel::GiveMaterialManager() {
    CsgScene* scene = GetScene();
    CqvKernel::GetDatabase()->SetMaterialMgr(static_cast<CsgMaterialMgr*>(scene));
}

void CtfkKernel::SetDocumentScene(CsgScene* scene) {
    SetScene(scene);
    GiveMaterialManager();
}

bool CtfkKernel::LoadDocument(const CqvString& path) {
    SetFirstCalibrationPending();
    GiveMaterialManager();
    return LoadDocumentAndScene(path);
}

bool CtfkKernel::SaveDocument() {
    GiveMaterialManager();
    const bool saved = CqvKernel::SaveDocument();
    // A failed save leaves the last saved project, which still needs its textures.
    if (saved)
        PurgeTextureFolder();
    return saved;
}

void CtfkKernel::EmptyDocument() {
    // The extracted textures' own files go with the materials that named them.
    DeleteAllTextureFiles();
    SetFirstCalibrationPending();
    EmptyDocumentAndScene();
}

void CtfkKernel::SetShotConversionCodes(CqvShot* shot) {
    if (shot == nullptr)
        return;
    shot->SetConversionCode(kShotConversionCode);
    shot->SetOverlayConversionCode(kShotConversionCode);
}
