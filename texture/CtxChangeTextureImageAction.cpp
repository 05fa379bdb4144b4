/*
 * Replaces the image of a file texture and passes images between the texture and two slots, one
 * for undo and one for redo. Do gets the picture from ComputeNewImage; Swap then saves the shown
 * image in one slot, installs the new one, writes the file and publishes. Undo and Redo run the
 * same Swap with the slots exchanged, once a Do has replaced something.
 */
#include "texture/CtxChangeTextureImageAction.h"

#include "scene/drawing/CsgFileTexture.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxTextureChangedNotifier.h"

CtxChangeTextureImageAction::CtxChangeTextureImageAction(CsgMaterial* material) : m_material(material) {
    if (auto* user = dynamic_cast<CsgTexturableColorMaterial*>(material))
        m_texture = dynamic_cast<CsgFileTexture*>(user->GetTexturableColor().GetTexture());
}

CtxChangeTextureImageAction::~CtxChangeTextureImageAction() {
    delete m_undoImage;
    delete m_redoImage;
}

CtxChangeTextureImageAction::Image* CtxChangeTextureImageAction::ComputeNewImage() {
    return nullptr;
}

void CtxChangeTextureImageAction::PublishTextureChanged() {
    if (!m_publish || m_texture == nullptr)
        return;
    CtxTextureChangedNotifier notifier(m_texture);
    Publish(notifier);
}

void CtxChangeTextureImageAction::WriteTextureFile() {
    CsgKernel* kernel = GetKernel();
    if (m_texture != nullptr && kernel != nullptr && kernel->IsDocumentTextureFile(*m_texture))
        m_texture->SaveAsPng();
}

void CtxChangeTextureImageAction::Swap(Image*& incoming, Image*& keep) {
    delete keep;
    // What the texture shows, not its file's picture: after a free the file
    // may have changed outside (a reload reads just that change).
    const Image* current = m_texture->GetShownImage();
    // The copy is made before SetImage, while the texture still shows the old image.
    keep = current != nullptr ? new Image(*current) : nullptr;
    m_texture->SetImage(incoming);
    // The texture now owns the image; emptying the slot keeps the destructor from deleting it too.
    incoming = nullptr;
    WriteTextureFile();
    PublishTextureChanged();
}

void CtxChangeTextureImageAction::Do() {
    if (m_texture == nullptr)
        return;
    Image* image = ComputeNewImage();
    if (image == nullptr)
        return;
    // A new Do drops the image that an earlier Undo left for redo.
    delete m_redoImage;
    m_redoImage = nullptr;
    Swap(image, m_undoImage);
    m_replaced = true;
}

void CtxChangeTextureImageAction::Undo() {
    if (!m_replaced)
        return;
    Swap(m_undoImage, m_redoImage);
}

void CtxChangeTextureImageAction::Redo() {
    if (!m_replaced)
        return;
    Swap(m_redoImage, m_undoImage);
}
