// The OpenGL side of the camera: its matrices, its body in other views, its
// picking, the shot's photograph behind the model and the name label.
#include "scene/graph/CsgCamera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "gl/CoglPort.h"
#include "scene/drawing/CsgCameraMaterial.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "scene/graph/sgGLMatrix.h"

namespace {

void MakeCurrent(CsgDrawContext& context) {
    if (CoglPort* port = context.GetPort())
        port->MakeCurrent();
}

// The pick square of a point: size / 2 on each side, halved towards zero.
CqvRect PickSquare(const CqvPoint& point, int size) {
    const int half = size / 2;
    CqvRect rect(point.x - half, point.y - half, point.x + half, point.y + half);
    rect.Normalize();
    return rect;
}

// A region of no width would leave the whole view as pick region.
void ApplyPickRegion(const CqvRect& rect, const GLint viewport[4]) {
    const CqvPoint centre = rect.CenterPoint();
    const double width = std::max(1, rect.Width());
    const double height = std::max(1, rect.Height());
    GLint view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    gluPickMatrix(centre.x, centre.y, width, height, view);
}

// The floored window point of a world point; false when it has none that
// an integer can hold (a point at infinity, or projected past the range).
bool WindowPoint(const CsgDrawContext& context, const CsgTransformed::Vect& world, CqvPoint& out) {
    const CqvPoint2d p = context.Project({world.x, world.y, world.z, 1.0});
    const double limit = 2147483647.0;
    if (!(std::fabs(p.x) < limit) || !(std::fabs(p.y) < limit))
        return false;
    out = context.ProjectToWindow({world.x, world.y, world.z, 1.0});
    return true;
}

} // namespace

void CsgCamera::LoadMatrices() const {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(sgToGLMatrix(GetProjectionMatrix()).data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(sgToGLMatrix(GetInverseWorldMatrix()).data());
}

void CsgCamera::SetPickMatrix(CsgDrawContext& context, const CqvPoint& point, int size) const {
    MakeCurrent(context);
    SetPickMatrixRect(context, PickSquare(point, size));
}

void CsgCamera::SetPickMatrixRect(CsgDrawContext& context, const CqvRect& rect) const {
    MakeCurrent(context);
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    ApplyPickRegion(rect, viewport);
    glMultMatrixd(sgToGLMatrix(GetProjectionMatrix()).data());
    glMatrixMode(GL_MODELVIEW);
}

void CsgCamera::SetPickMatrixInViewport(CsgDrawContext& context, const CqvPoint& point, int size,
                                        const int viewport[4]) const {
    MakeCurrent(context);
    const GLint view[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    ApplyPickRegion(PickSquare(point, size), view);
    glMultMatrixd(sgToGLMatrix(GetProjectionMatrix()).data());
    glMatrixMode(GL_MODELVIEW);
}

bool CsgCamera::IsDrawable(const CsgDrawContext& context) const {
    const CsgCamera* viewCamera = context.GetCamera();
    if (viewCamera == this || !context.GetDrawCameras())
        return false;
    if (m_locked && !m_positioned)
        return false;
    if (context.IsViewLocked())
        return viewCamera == nullptr || !viewCamera->IsLocked();
    return true;
}

void CsgCamera::DrawLocal(CsgDrawContext& context, CsgMaterial* material) {
    if (material == nullptr || !IsDrawable(context))
        return;
    if (dynamic_cast<CsgCameraMaterial*>(material) != nullptr) {
        if (!IsSelected())
            DrawBody(context);
    } else if (dynamic_cast<CsgSelectionMaterial*>(material) != nullptr) {
        if (IsSelected()) {
            unsigned char colour[3];
            CsgDrawContext::GetSelectionColor(colour);
            glColor3ub(colour[2], colour[1], colour[0]);
            DrawBody(context);
        }
    }
}

void CsgCamera::DrawBody(CsgDrawContext& context) const {
    glBegin(GL_POINTS);
    glVertex3d(0.0, 0.0, 0.0);
    glEnd();
    glPushMatrix();
    glTranslated(0.0, 0.0, 0.5);
    glScaled(0.1, 0.25, 0.5);
    context.DrawUnitCube(false);
    glPopMatrix();
    glPushMatrix();
    glTranslated(0.0, 0.0, -0.1);
    glScaled(0.1, 0.1, 0.1);
    context.DrawUnitCube(false);
    glPopMatrix();
}

bool CsgCamera::PickAt(const CqvPoint& point, CsgDrawContext& context, Vect&, int&, int&) {
    const CsgCamera* viewCamera = context.GetCamera();
    if (viewCamera == nullptr || !IsDrawable(context))
        return false;
    MakeCurrent(context);
    viewCamera->LoadMatrices();
    viewCamera->SetPickMatrix(context, point, context.GetPickSize());
    glSelectBuffer(CsgDrawContext::GetSelectionBufferSize(), context.GetSelectionBuffer());
    glPushMatrix();
    glMultMatrixd(sgToGLMatrix(GetWorldMatrix()).data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(1);
    DrawBody(context);
    const GLint hits = glRenderMode(GL_RENDER);
    glPopMatrix();
    return hits > 0;
}

bool CsgCamera::SelectInRect(const CqvRect& rect, CsgDrawContext& context, int&, CqvCollection<int>&) {
    if (context.GetCamera() == nullptr || !IsDrawable(context))
        return false;
    CqvPoint q;
    return WindowPoint(context, LocalToWorld(Vect()), q) && rect.Contains(q);
}

void CsgCamera::ReleaseBackgroundTexture(CsgDrawContext& context) const {
    CoglPort* port = context.GetPort();
    // Shot ids are positive; 0 means none and is no texture key.
    if (port == nullptr || m_shotId <= 0)
        return;
    const auto key = static_cast<std::uint32_t>(m_shotId);
    while (port->HasTexture(key))
        if (!port->ReleaseTexture(key))
            break;
}

void CsgCamera::DrawBackgroundImage(CsgDrawContext& context) {
    CoglPort* port = context.GetPort();
    if (!m_locked || port == nullptr || m_shotId <= 0)
        return;
    const auto key = static_cast<std::uint32_t>(m_shotId);
    const int sizeKey = CsgDrawContext::GetMaxBackgroundTextureSize();
    if (!port->HasTexture(key) || m_textureSizeKey != sizeKey) {
        ReleaseBackgroundTexture(context);
        if (port->AcquireTextureFromFile(m_imageFileName, key, true) == 0)
            return;
        m_textureSizeKey = sizeKey;
    }

    glPushAttrib(GL_ENABLE_BIT);
    // The window's edges on the image-window plane, in camera space; frozen
    // corners keep the window where it was in the world.
    double left = m_imageWindow[0], right = m_imageWindow[1];
    double bottom = m_imageWindow[2], top = m_imageWindow[3];
    double z = -m_focalDistance;
    if (m_hasCorners) {
        const Vect first = WorldToLocal(m_corners[0]);
        const Vect third = WorldToLocal(m_corners[2]);
        left = -first.x;
        bottom = -first.y;
        z = first.z;
        right = -third.x;
        top = -third.y;
    }
    // The file is read on the first bind; a file that cannot be read is tried
    // again on the next paint.
    if (port->BindTexture(key, sizeKey, GL_REPLACE, GL_CLAMP, GL_NEAREST) && BuildDistortionGrid()) {
        // Each grid entry is the undistorted place of a pixel (rows counted
        // from the top); it goes where ImageToWorld puts that pixel, with the
        // texture row of the same pixel (texture rows count from the bottom).
        const int n = kGridSize;
        const double last = n - 1;
        for (int j = 0; j + 1 < n; ++j) {
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i < n; ++i)
                for (int row = j; row <= j + 1; ++row) {
                    const CqvPoint2d& q = m_distortionGrid[static_cast<std::size_t>(row * n + i)];
                    glTexCoord2f(static_cast<float>(i / last), static_cast<float>(1.0 - row / last));
                    glVertex3d(left + (right - left) * q.x, top - (top - bottom) * q.y, z);
                }
            glEnd();
        }
    }
    glPopAttrib();
}

void CsgCamera::DrawNameLabel(CsgDrawContext& context) const {
    CoglPort* port = context.GetPort();
    if (port == nullptr)
        return;
    CqvString text = GetName();
    if (context.IsViewLocked())
        text += "_locked";

    glPushAttrib(GL_ENABLE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // In place of this camera's projection; multiplying by its inverse would
    // leave the raster position on the near plane to rounding, and a
    // position just outside draws nothing.
    glLoadIdentity();
    glOrtho(0.0, 1.0, 0.0, 1.0, 0.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_LIGHTING);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double w = viewport[2] > 0 ? viewport[2] : 1;
    const double h = viewport[3] > 0 ? viewport[3] : 1;
    const double fh = port->GetCurrentFontSize();
    // A one-pixel drop shadow under white text.
    glColor3ub(0, 0, 0);
    glRasterPos2d(3.0 / w, (h - 2.0 - 1.0 - fh) / h);
    port->DrawString(text);
    glColor3ub(255, 255, 255);
    glRasterPos2d(2.0 / w, (h - 2.0 - fh) / h);
    port->DrawString(text);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}
