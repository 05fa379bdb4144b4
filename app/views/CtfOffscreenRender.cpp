#include "app/views/CtfOffscreenRender.h"

#include "app/views/Ctf3DView.h"
#include "app/shell/CtfScene.h"
#include "gl/CqvglPixmap.h"
#include "image/files/CqvJPGSaver.h"
#include "platform/gl/CpfGLDevice.h"
#include "scene/graph/CsgDrawContext.h"

#include <GL/gl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int g_maxWidth = 0;
int g_maxHeight = 0;

// The views register their context class when their first window attaches;
// a render without a view on screen registers it the same way.
void EnsureViewContextClass() {
    if (CqvglPort::FindContextClass(CqvString(Ctf3DView::kContextClassName)) != nullptr)
        return;
    CqvglPort::ContextClassParams params;
    params.listSpaceName = Ctf3DView::kListSpaceName;
    params.shareContext = true;
    CqvglPort::RegisterContextClass(Ctf3DView::kContextClassName, params);
}

// An existing target's permissions, else what a new file gets under the
// process's umask.
mode_t TargetMode(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0)
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The port of the last render, with its font, kept for the next one of the
// same size: making a port anew costs Mesa's software renderer more than
// the clear that readies a kept one. Never freed: at exit the platform
// takes it down with the display.
struct SparePort {
    CqvglPixmap* port = nullptr;
    int font = 0;
};

SparePort& Spare() {
    static SparePort spare;
    return spare;
}

void DropSpare() {
    SparePort& spare = Spare();
    if (spare.port == nullptr)
        return;
    if (spare.font != 0 && spare.port->MakeCurrent())
        spare.port->ReleaseFontLists(spare.font);
    spare.port->Detach();
    delete spare.port;
    spare = SparePort();
}

} // namespace

CtfOffscreenRender::CtfOffscreenRender() = default;

CtfOffscreenRender::~CtfOffscreenRender() {
    Release();
}

void CtfOffscreenRender::Release() {
    if (m_port == nullptr) {
        m_font = 0;
        return;
    }
    // The context is the views' own: they find their state as they left it.
    const bool current = m_port->MakeCurrent();
    if (m_pushed && current)
        glPopAttrib();
    m_pushed = false;
    if (!current) {
        ReleaseFont();
        m_port->Detach();
        m_port.reset();
        return;
    }
    DropSpare();
    Spare().port = m_port.release();
    Spare().font = m_font;
    m_font = 0;
}

bool CtfOffscreenRender::GetMaxViewport(int& width, int& height) {
    if (g_maxWidth <= 0 || g_maxHeight <= 0) {
        EnsureViewContextClass();
        CqvglPixmap probe;
        if (probe.Attach(1, 1, Ctf3DView::kContextClassName) && probe.MakeCurrent()) {
            GLint dims[2] = {0, 0};
            glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
            g_maxWidth = dims[0];
            g_maxHeight = dims[1];
        }
        probe.Detach();
    }
    width = g_maxWidth;
    height = g_maxHeight;
    return width > 0 && height > 0;
}

void CtfOffscreenRender::SetMaxViewport(int width, int height) {
    g_maxWidth = width;
    g_maxHeight = height;
}

bool CtfOffscreenRender::Prepare(int width, int height) {
    Release();
    if (width < 1 || height < 1)
        return false;
    EnsureViewContextClass();
    SparePort& spare = Spare();
    if (spare.port != nullptr && spare.port->GetWidth() == width && spare.port->GetHeight() == height &&
        spare.port->MakeCurrent()) {
        m_port.reset(spare.port);
        m_font = spare.font;
        spare = SparePort();
    } else {
        DropSpare();
        auto port = std::make_unique<CqvglPixmap>();
        if (!port->Attach(width, height, Ctf3DView::kContextClassName))
            return false;
        if (!port->MakeCurrent()) {
            port->Detach();
            return false;
        }
        m_port = std::move(port);
    }
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    m_pushed = true;
    return true;
}

bool CtfOffscreenRender::MakeCurrent() {
    return m_port != nullptr && m_port->MakeCurrent();
}

void CtfOffscreenRender::InitGL(const std::array<float, 4>& clearColor) {
    if (!MakeCurrent())
        return;
    m_clear = clearColor;
    Ctf3DView::ApplyFixedGLState();
    if (m_font == 0) {
        m_font = m_port->AcquireFontLists(CqvString("Times"), 12);
        if (m_font != 0)
            m_port->SetCurrentFont(m_font);
    }
    glViewport(0, 0, m_port->GetWidth(), m_port->GetHeight());
    Clear();
}

void CtfOffscreenRender::Clear() {
    if (!MakeCurrent())
        return;
    glClearColor(m_clear[0], m_clear[1], m_clear[2], m_clear[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CtfOffscreenRender::DrawScene(CtfScene& scene, CsgDrawContext& context) {
    if (!MakeCurrent())
        return;
    context.SetPort(m_port.get());
    scene.Draw(context, true);
    glFinish();
}

const CqvImageT<CqvColor>* CtfOffscreenRender::Grab() {
    // Read here rather than by swapping: the views' shared context is double
    // buffered, and its swap on a pbuffer reads nothing back.
    if (!MakeCurrent() || m_port->GetDevice() == nullptr)
        return nullptr;
    glFinish();
    if (!m_port->GetDevice()->ReadFrame())
        return nullptr;
    return m_port->GetImage();
}

bool CtfOffscreenRender::WriteJPEGReplacing(const CqvImage& image, const CqvString& path,
                                            const CqvJPGSaver& saver) {
    const std::string target(path.ToCharString());
    if (target.empty() || target.back() == '/')
        return false;
    const std::string::size_type slash = target.rfind('/');
    std::string temp =
        (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".tfsnap-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;
    ::close(fd);
    CqvJPGSaver writer(saver);
    if (!writer.Save(image, CqvString(temp)) || ::chmod(temp.c_str(), TargetMode(target)) != 0 ||
        std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void CtfOffscreenRender::ReleaseFont() {
    if (m_font != 0 && m_port != nullptr) {
        m_port->MakeCurrent();
        m_port->ReleaseFontLists(m_font);
    }
    m_font = 0;
}
