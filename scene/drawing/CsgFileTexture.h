// A texture holding one colour image, read from and written to an image
// file. The image is loaded on first use and owned. An image given through
// SetImage counts as newer than the file until the file is read or written
// again, so that binding takes the held image rather than the stale file.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"
#include "scene/drawing/CsgTexture.h"

class CoglPort;
class CsgDrawContext;

class CsgFileTexture : public CsgTexture {
public:
    using Image = CqvImageT<CqvColor>;

    CsgFileTexture();
    // The user material keeps its textured flag but loses the texture.
    ~CsgFileTexture() override;

    // The paths of every file texture still alive, in a document or kept by
    // an undo history: files that clearing a texture folder must keep.
    static std::vector<CqvString> GetLivePaths();

    CqvString GetPath() const { return m_path; }
    void SetPath(const CqvString& path) { m_path = path; }

    // The held image, loaded from the path first when there is none (an
    // empty path touches no file); null when there is no usable image.
    Image* GetImage();
    // The held image, without loading.
    Image* GetHeldImage() const { return m_image; }
    // The picture the texture shows: the held image, else the one the last
    // FreeImage let go of while nothing has been loaded since (the file may
    // have changed in between), else the file's, loaded.
    const Image* GetShownImage();
    // Takes ownership; the former image is freed.
    void SetImage(Image* image);
    // Replaces the held image by the file's; only colour images are kept.
    bool LoadImage();
    // Writes the image to the path as PNG, whatever its extension, through a
    // temporary file in the same folder: a failed save leaves the old file.
    bool SaveAsPng();
    // Releases the texture from the cache of the port it was bound through,
    // then lets the image go: the next use loads the file again.
    void FreeImage();

    // Binds the texture in the cache of the context's port with the
    // environment mode GL_MODULATE, acquiring it first when needed (from the
    // held image when it is newer than the file, else from the file, else
    // from the held image). Needs an image held; false when nothing could
    // be bound.
    bool Bind(CsgDrawContext& context, int wrap, int filter);
    // Drops every reference of the cache key from the context's port, or
    // from the given port, and forget the port and the key.
    void ReleaseFromContext(CsgDrawContext& context);
    void ReleaseFromPort(CoglPort* port);
    CoglPort* GetPort() const { return m_port; }
    std::uint32_t GetCacheKey() const { return m_cacheKey; }

    bool IsImageNewerThanFile() const { return m_imageNewerThanFile; }
    // The next bind acquires the texture again (after the proxy size changed).
    bool NeedsUpload() const { return m_needsUpload; }
    void SetNeedsUpload(bool needsUpload) { m_needsUpload = needsUpload; }

private:
    void DropFreedImage();

    Image* m_image = nullptr;
    // Kept by FreeImage until the next load or SetImage, so that an undo can
    // give back what was shown even after the file changed outside.
    Image* m_freedImage = nullptr;
    CqvString m_path;
    CoglPort* m_port = nullptr;
    bool m_needsUpload = true;
    std::uint32_t m_cacheKey = 0;
    bool m_imageNewerThanFile = false;
};
