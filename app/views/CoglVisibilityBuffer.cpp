/*
 * Draws the scene's faces off screen through one shot's camera, each in a flat colour that encodes
 * its number, and answers visibility questions by decoding pixels of the read-back image. The
 * numbers must be in the meshes before the render. Rendering stores its port as the last step, so
 * a failed render leaves no image to answer from. Positions come in as pixels of the shot's image
 * and are scaled down when that image was too large for one viewport. The viewport limit is shared
 * by all buffers.
 */
#include "app/views/CoglVisibilityBuffer.h"

#include "app/shell/CtfScene.h"
#include "database/document/CqvDatabase.h"
#include "database/shots/CqvShot.h"
#include "gl/CqvglPixmap.h"
#include "platform/gl/CpfGLDevice.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/drawing/CglFlatDrawer.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/sgGLMatrix.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr int kFaceIdDrawing = 3;
constexpr int kWindowHalf = 3;

int g_maxViewportWidth = 0;
int g_maxViewportHeight = 0;

// Asked of the context that is current; a context that answers nothing
// leaves the limit unknown so that a later render asks again.
void AskMaxViewport() {
    if (g_maxViewportWidth > 0 && g_maxViewportHeight > 0)
        return;
    // Zeroed in advance, since glGetIntegerv leaves the array alone when it fails.
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    g_maxViewportWidth = dims[0];
    g_maxViewportHeight = dims[1];
}

// The face numbers are the mesh's own index fields, drawn as the vertex
// colour; no renumbering here, so ids stay unique across meshes.
void DrawFaceIds(CtfScene* scene) {
    CqvDatabase* database = scene != nullptr ? scene->GetEntityMap() : nullptr;
    if (database == nullptr)
        return;
    // Gathered first, so that the database iterator is done before drawing starts.
    std::vector<CsgMesh*> meshes;
    for (auto it = database->GetEntityIterator(); !it.IsDone(); it.Next())
        if (auto* mesh = dynamic_cast<CsgMesh*>(it.GetCurrent()))
            meshes.push_back(mesh);
    for (CsgMesh* mesh : meshes) {
        // Hidden meshes stand in the photographs all the same, so they occlude.
        if (!scene->GetIncludeHiddenMeshes() && !mesh->IsShown())
            continue;
        // A mesh left out here writes no pixels: its faces keep their numbers but are not found in
        // the image, and whatever lies behind it shows through.
        if (!scene->GetAllMeshesOcclude() && !mesh->IsSelected())
            continue;
        // The placement is multiplied onto the camera matrix that Render loaded; push and pop keep
        // it from carrying over to the next mesh.
        glPushMatrix();
        glMultMatrixd(sgToGLMatrix(mesh->GetWorldMatrix()).data());
        CglFlatDrawer drawer;
        drawer.Build(mesh->GetTopoMesh(), nullptr);
        drawer.Draw();
        glPopMatrix();
    }
}

} // namespace

// Nothing is drawn yet. Both pointers are kept without ownership and must still be valid when
// Render runs.
CoglVisibilityBuffer::CoglVisibilityBuffer(CqvShot* shot, CtfScene* scene) : m_shot(shot), m_scene(scene) {}

// Defaulted here because the header only declares CqvglPixmap, and unique_ptr needs the complete
// type to delete it.
CoglVisibilityBuffer::~CoglVisibilityBuffer() = default;

// Affects later renders of all buffers; an image already rendered keeps its size and scale.
void CoglVisibilityBuffer::SetMaxViewport(int width, int height) {
    g_maxViewportWidth = width;
    g_maxViewportHeight = height;
}

int CoglVisibilityBuffer::Render(int width, int height) {
    CsgCamera camera;
    CsgDrawContext context(&camera);
    // The old result goes first, so a render that fails at a later step cannot leave an earlier
    // image to be read.
    m_port.reset();
    m_width = m_height = 0;
    m_scale = 1.0;
    m_scaled = false;
    if (width <= 0 || height <= 0 || m_shot == nullptr)
        return -1;
    // The limit can be asked only while a context is current, so a 1 by 1 pixmap supplies one. If
    // that fails, the limit stays unknown and the full size is tried.
    if (g_maxViewportWidth <= 0 || g_maxViewportHeight <= 0) {
        CqvglPixmap probe;
        if (probe.Attach(1, 1, nullptr) && probe.MakeCurrent())
            AskMaxViewport();
    }
    int portWidth = width, portHeight = height;
    if (g_maxViewportWidth > 0 && g_maxViewportHeight > 0 &&
        (width > g_maxViewportWidth || height > g_maxViewportHeight)) {
        m_scaled = true;
        // One factor for both directions keeps the proportions. With a limit of 4096 by 4096, an
        // image of 8192 by 6144 gives min(0.5, 0.667) = 0.5 and a port of 4096 by 3072.
        m_scale = std::min(static_cast<double>(g_maxViewportWidth) / width,
                           static_cast<double>(g_maxViewportHeight) / height);
        portWidth = static_cast<int>(width * m_scale);
        portHeight = static_cast<int>(height * m_scale);
    }
    auto port = std::make_unique<CqvglPixmap>();
    // A very long, thin image can shrink to nothing: 100000 by 10 under a limit of 4096 has scale
    // 0.04096, and its height truncates to 0.
    if (portWidth <= 0 || portHeight <= 0 || !port->Attach(portWidth, portHeight, nullptr) ||
        !port->MakeCurrent())
        return -1;

    glViewport(0, 0, portWidth, portHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    context.SetDrawingMode(kFaceIdDrawing, true);
    context.SetAntialiasing(false);
    context.SetBackFaceCulling(true);

    // Taken from the requested size, not the port's, so truncating the port to whole pixels does
    // not change the proportions.
    camera.SetAspectRatio(m_shot->GetCamera().GetPixelRatio() * width / height);
    CsgShotCamEditor editor(&camera);
    if (m_scaled)
        editor.UpdateFromScaledShot(m_shot, m_scale);
    else
        editor.UpdateFromShot(m_shot);

    CsgBoundingBox box;
    m_scene->GetSceneBoxWithCamera(box, &camera);
    const double sx = box.GetValue(3), sy = box.GetValue(4), sz = box.GetValue(5);
    // The box's diagonal with a quarter to spare: sizes 3, 4 and 0 give 1.25 * 5 = 6.25, hence
    // clip planes at 0.00625 and 6.25.
    double depth = 1.25 * std::sqrt(sx * sx + sy * sy + sz * sz);
    // A scene of one point has no depth to speak of; any range clears it.
    if (!(depth > 0.0) || !std::isfinite(depth))
        depth = 1.0;
    camera.SetClipPlanes(0.001 * depth, depth);
    camera.SetFocalDistance(0.9 * depth);
    camera.LoadMatrices();

    // Exact colours: no lighting, blending, dithering, smoothing or texture.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    // A colour that is shaded, mixed or averaged would decode as the number of some unrelated
    // face.
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_MULTISAMPLE);
    glShadeModel(GL_FLAT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // With back faces culled, a surface turned away from the shot neither enters its number nor
    // occludes.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    DrawFaceIds(m_scene);
    glPopAttrib();
    // The drawing has to be complete before the swap and the read-back.
    glFinish();
    if (!port->SwapBuffers() || port->GetImage() == nullptr)
        return -1;
    m_port = std::move(port);
    m_width = portWidth;
    m_height = portHeight;
    return 0;
}

bool CoglVisibilityBuffer::HasImage() const {
    return m_port != nullptr && m_port->GetImage() != nullptr && m_width > 0 && m_height > 0;
}

std::int32_t CoglVisibilityBuffer::GetIdAt(int column, int row) const {
    if (!HasImage() || column < 0 || row < 0 || column >= m_width || row >= m_height)
        return -1;
    // Red is the lowest byte: number 70000 is stored as red 112, green 17, blue 1, since 112 + 17
    // * 256 + 65536 = 70000.
    const CqvColor c = (*m_port->GetImage())[row][column];
    return static_cast<std::int32_t>(c.red) + 256 * static_cast<std::int32_t>(c.green) +
           65536 * static_cast<std::int32_t>(c.blue);
}

// Checks the bounds once and then reads the rows directly. A block that reaches over the port's
// edge is refused outright, even if its part inside shows the face.
bool CoglVisibilityBuffer::IsBlockOf(std::int32_t id, int c0, int r0, int c1, int r1) const {
    if (!HasImage() || c0 < 0 || r0 < 0 || c1 >= m_width || r1 >= m_height || c1 < c0 || r1 < r0)
        return false;
    const CqvImageT<CqvColor>& image = *m_port->GetImage();
    for (int r = r0; r <= r1; ++r) {
        const CqvColor* row = image[r];
        for (int c = c0; c <= c1; ++c)
            if (static_cast<std::int32_t>(row[c].red) + 256 * static_cast<std::int32_t>(row[c].green) +
                    65536 * static_cast<std::int32_t>(row[c].blue) !=
                id)
                return false;
    }
    return true;
}

// Converts in place, so x and y may be changed even when the answer is false. At scale 0.5,
// position (101, 40) becomes port pixel (50, 20).
bool CoglVisibilityBuffer::ToPort(int& x, int& y) const {
    if (!HasImage())
        return false;
    if (m_scaled) {
        x = static_cast<int>(x * m_scale);
        y = static_cast<int>(y * m_scale);
    }
    return x >= 0 && y >= 0 && x < m_width && y < m_height;
}

bool CoglVisibilityBuffer::IsBackgroundAt(int x, int y) {
    // 0 is the clear colour, so it means that no face was drawn at this pixel. No window is
    // searched here.
    return ToPort(x, y) && GetIdAt(x, y) == 0;
}

bool CoglVisibilityBuffer::IsFaceVisibleNear(CqvFace* face, int x, int y) {
    if (face == nullptr || !ToPort(x, y))
        return false;
    if (GetIdAt(x, y) == face->index)
        return true;
    // The upper ends are exclusive: x = 10 searches columns 7 to 12, and x = 1 is clipped to
    // columns 0 to 3. The window is counted in port pixels, so it covers more of the photograph
    // when the port is scaled.
    const int c1 = std::min(x + kWindowHalf, m_width), r1 = std::min(y + kWindowHalf, m_height);
    for (int c = std::max(0, x - kWindowHalf); c < c1; ++c)
        for (int r = std::max(0, y - kWindowHalf); r < r1; ++r)
            if (GetIdAt(c, r) == face->index)
                return true;
    return false;
}

bool CoglVisibilityBuffer::IsVertexVisibleNear(CqvVertex* vertex, int x, int y) {
    if (vertex == nullptr || !ToPort(x, y))
        return false;
    CqvCollection<CqvFace*> around;
    vertex->GetFaces(around);
    // A vertex has no number of its own; it counts as visible when a face around it shows up in
    // the window. Collecting the numbers first means one pass over the pixels serves all those
    // faces.
    std::set<std::int32_t> ids;
    for (int i = 0; i < around.GetCount(); ++i)
        if (around[i] != nullptr)
            ids.insert(around[i]->index);
    const int c1 = std::min(x + kWindowHalf, m_width), r1 = std::min(y + kWindowHalf, m_height);
    for (int c = std::max(0, x - kWindowHalf); c < c1; ++c)
        for (int r = std::max(0, y - kWindowHalf); r < r1; ++r)
            if (ids.count(GetIdAt(c, r)) != 0)
                return true;
    return false;
}
