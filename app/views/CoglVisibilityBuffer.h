// One shot of the scene rendered off screen with every face drawn in the
// colour of its number, so that texture extraction can ask which face a
// shot really sees at a pixel. It renders once and answers from that image.
#pragma once

#include "texture/CsgVisibilityBuffer.h"

#include <cstdint>
#include <memory>

class CqvFace;
class CqvShot;
class CqvVertex;
class CqvglPixmap;
class CtfScene;

class CoglVisibilityBuffer : public CsgVisibilityBuffer {
public:
    CoglVisibilityBuffer(CqvShot* shot, CtfScene* scene);
    ~CoglVisibilityBuffer() override;
    CoglVisibilityBuffer(const CoglVisibilityBuffer&) = delete;
    CoglVisibilityBuffer& operator=(const CoglVisibilityBuffer&) = delete;

    // Positions are pixels of the shot's image; each reads its own pixel,
    // then the window x - 3 .. x + 2, y - 3 .. y + 2 clipped to the port.
    virtual bool IsVertexVisibleNear(CqvVertex* vertex, int x, int y);
    virtual bool IsFaceVisibleNear(CqvFace* face, int x, int y);
    virtual bool IsBackgroundAt(int x, int y);
    // 0, or -1 when the off-screen port cannot be made (then every question
    // answers false).
    virtual int Render(int width, int height);

    int GetPortWidth() const { return m_width; }
    int GetPortHeight() const { return m_height; }
    double GetScale() const { return m_scale; }
    bool IsScaled() const { return m_scaled; }
    // The port with its read-back image; null until a render succeeded.
    const CqvglPixmap* GetPort() const { return m_port.get(); }
    // The face number at a pixel of the port; -1 outside or without image.
    std::int32_t GetIdAt(int column, int row) const;
    // Whether every port pixel of columns c0 to c1 and rows r0 to r1 lies
    // in the port and shows face number id.
    bool IsBlockOf(std::int32_t id, int c0, int r0, int c1, int r1) const;

    // The largest viewport is asked of OpenGL once per program run; a
    // positive pair overrides it (tests), a zero pair asks again.
    static void SetMaxViewport(int width, int height);

private:
    bool HasImage() const;
    // The port pixel of an image position; false outside the port.
    bool ToPort(int& x, int& y) const;

    CqvShot* m_shot;
    CtfScene* m_scene;
    std::unique_ptr<CqvglPixmap> m_port;
    int m_width = 0;
    int m_height = 0;
    double m_scale = 1.0;
    bool m_scaled = false;
};
