// What the off-screen renders of the document scene share (the snapshot image
// and the frames of an object movie): a pixmap port in the 3D views' context
// class, so that it shares their display lists, fonts and textures and the
// meshes draw from the arrays they cached for the views; the views' fixed
// OpenGL state; the largest viewport of the OpenGL at hand; and JPEG files
// written under a temporary name and renamed over the target when complete.
#pragma once

#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"
#include "image/model/CqvImageT.h"

#include <array>
#include <memory>
#include <string>

class CqvglPixmap;
class CqvJPGSaver;
class CqvImage;
class CsgDrawContext;
class CtfScene;

class CtfOffscreenRender {
public:
    CtfOffscreenRender();
    ~CtfOffscreenRender();
    CtfOffscreenRender(const CtfOffscreenRender&) = delete;
    CtfOffscreenRender& operator=(const CtfOffscreenRender&) = delete;

    // The largest viewport, asked once of a probe context; false when no
    // context could be made. A test may lower it (0, 0 asks again).
    static bool GetMaxViewport(int& width, int& height);
    static void SetMaxViewport(int width, int height);

    // A port of width x height pixels, current afterwards; false when it
    // cannot be made.
    bool Prepare(int width, int height);
    CqvglPixmap* GetPort() const { return m_port.get(); }
    bool MakeCurrent();

    // The 3D view's fixed state: blending, depth test less-or-equal, filled
    // polygons, light 0 and the specular material; the "Times" 12 font of
    // the views selected for this port. Then the viewport and a clear in
    // the colour given (red, green, blue, alpha).
    void InitGL(const std::array<float, 4>& clearColor);
    void Clear();
    // The scene graph alone into the context, finished.
    void DrawScene(CtfScene& scene, CsgDrawContext& context);
    // The drawn frame into the port's image; null when it cannot be read.
    const CqvImageT<CqvColor>* Grab();

    // Writes the image to a temporary file in the target's folder and
    // renames it over the target; false, with the target as it was, when
    // anything fails. The new file takes an existing target's permissions.
    static bool WriteJPEGReplacing(const CqvImage& image, const CqvString& path, const CqvJPGSaver& saver);

private:
    void Release();
    void ReleaseFont();

    std::unique_ptr<CqvglPixmap> m_port;
    std::array<float, 4> m_clear{0.0f, 0.0f, 0.0f, 0.0f};
    int m_font = 0;
    bool m_pushed = false;
};
