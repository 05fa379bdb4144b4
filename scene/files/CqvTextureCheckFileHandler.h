// Finds the image file of a file texture while a document is read: tries
// candidate paths by loading them into the texture, and asks the user
// interface for a missing file through a CqvFileNotFoundNotifier.
#pragma once

#include "foundation/files/CqvCheckFileHandler.h"
#include "kernel/data/CqvPublisher.h"

class CsgFileTexture;

class CqvTextureCheckFileHandler : public CqvCheckFileHandler, public CqvPublisher {
public:
    // The texture is not owned.
    explicit CqvTextureCheckFileHandler(CsgFileTexture* texture);
    ~CqvTextureCheckFileHandler() override;

    // The texture takes the candidate path; true when it then has an image.
    bool CheckFile(CqvString& path) override;
    // True while the file stays missing; false once a subscriber supplied a
    // file that the texture could load.
    bool ResolveMissingFile(CqvString& path) override;

private:
    CsgFileTexture* m_texture;
};
