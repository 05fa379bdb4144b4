// The kernel of one document: the data server and every sub-kernel in one
// object, so that one object answers every data id of the document, offers one
// action handler to all actions and holds each sub-kernel with its own
// publisher identity. It builds and attaches them in a fixed order, links
// those that work together, and adds its versions of the document load, save
// and empty and of the conversion codes of new shots. The application-wide
// preferences kernel is not a part: the constructor attaches it, and the
// destructor detaches it again when this document attached it last.
#pragma once

#include "app/kernels/CqtPrefsKernel.h"
#include "app/kernels/CtfkTessaformKernel.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvIOKernel.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/kernels/CqvProgressKernel.h"
#include "scene/kernel/CsgKernel.h"
#include "shots/CqvLocatorKernel.h"
#include "shots/CshotKernel.h"

#include <cstdint>

class CqvPreferencesKernel;
class CqvShot;
class CsgScene;

class CtfkKernel : public CqvDataServer,
                   public CqvKernel,
                   public CqvProgressKernel,
                   public CqvIOKernel,
                   public CshotKernel,
                   public CsgKernel,
                   public CqvLocatorKernel,
                   public CqtPrefsKernel,
                   public CtfkTessaformKernel {
public:
    // The undo depth of a document.
    static constexpr std::uint32_t kUndoLimit = 100;
    // Conversion code of the shots a document kernel makes: 8-bit colour.
    static constexpr int kShotConversionCode = 1;

    explicit CtfkKernel(CqvPreferencesKernel* preferences);
    ~CtfkKernel() override;

    // The scene is re-armed to announce the next calibration, and the
    // database reads and writes with the scene's material manager.
    bool LoadDocument(const CqvString& path) override;
    // Texture files that no texture uses are deleted after a successful save only.
    bool SaveDocument() override;
    void EmptyDocument() override;
    void SetShotConversionCodes(CqvShot* shot) override;

    // The document's scene for the scene kernel, its material manager for
    // the database; null takes both back.
    void SetDocumentScene(CsgScene* scene);

    // A named undo group opened and closed through the application
    // sub-kernel: what happens in between undoes as one step.
    void BeginActionGroup(const CqvString& label) { CtfkTessaformKernel::BeginActionGroup(label); }
    void EndActionGroup() { CtfkTessaformKernel::EndActionGroup(); }

    // Long computations ask the progress sub-kernel through these.
    bool IsContinuing() override { return CqvProgressKernel::IsContinuing(); }
    void Advance(std::int32_t n) override { CqvProgressKernel::Advance(n); }
    void NextStep(std::int32_t k) override { CqvProgressKernel::NextStep(k); }
    void FinishStep() override { CqvProgressKernel::FinishStep(); }

private:
    void GiveMaterialManager();
};
