// Base of the actions that replace the image of a material's file texture
// (reload, re-extract, resize, rotate, flip). It keeps the image it replaced
// for undo and the one undo replaced for redo. The texture's file is written
// only when the document owns it (see CsgKernel::IsDocumentTextureFile);
// any other texture keeps its new image in memory, newer than its file, so
// that a user's own image file is never written over.
#pragma once

#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "scene/kernel/CsgKernelAction.h"

class CsgFileTexture;
class CsgMaterial;

class CtxChangeTextureImageAction : public CsgKernelAction {
public:
    using Image = CqvImageT<CqvColor>;

    // The texture is the material's file texture at construction, or none.
    explicit CtxChangeTextureImageAction(CsgMaterial* material);
    CtxChangeTextureImageAction(const CtxChangeTextureImageAction&) = delete;
    CtxChangeTextureImageAction& operator=(const CtxChangeTextureImageAction&) = delete;
    ~CtxChangeTextureImageAction() override;

    void Do() override;
    void Undo() override;
    void Redo() override;

    // The image to install, owned by the caller; none leaves everything as
    // it is.
    virtual Image* ComputeNewImage();
    // A texture-changed notice for the texture, while publishing is on.
    virtual void PublishTextureChanged();

    CsgMaterial* GetMaterial() const { return m_material; }
    CsgFileTexture* GetTexture() const { return m_texture; }
    void SetPublish(bool publish) { m_publish = publish; }
    bool GetPublish() const { return m_publish; }
    // Whether Do replaced the image (undo and redo act only then).
    bool HasReplacedImage() const { return m_replaced; }

protected:
    // Writes the texture's image to its file when the document owns it.
    void WriteTextureFile();

private:
    // Installs image (taken) and keeps a copy of the image it replaces.
    void Swap(Image*& incoming, Image*& keep);

    CsgMaterial* m_material;
    CsgFileTexture* m_texture = nullptr;
    Image* m_undoImage = nullptr;
    Image* m_redoImage = nullptr;
    bool m_publish = true;
    bool m_replaced = false;
};
