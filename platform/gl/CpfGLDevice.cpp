/*
 * Offers EGL configurations as numbered pixel formats and ties a device to one of them. The
 * process shares one display state, opened on first need, which holds the usable configurations
 * and their descriptions; a display wish must therefore come before anything that reads it. A
 * caller chooses or describes a format, then sets it, which creates the pbuffer or window surface
 * where one is needed. Once a frame is drawn, ReadFrame copies it into the attached image. Format
 * numbers start at 1, and 0 means none or failure.
 */
#include "platform/gl/CpfGLDevice.h"

#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <string>

namespace {

// The three vectors run in parallel: position i holds one configuration, its description and its
// native visual, and is pixel format i + 1. The display stays EGL_NO_DISPLAY unless at least one
// configuration was kept.
struct DisplayState {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLenum platform = 0;
    std::vector<EGLConfig> configs;
    std::vector<CbnPixelFormatDescriptor> formats;
    std::vector<EGLint> visuals;
};

// The native display asked for before the display was opened.
EGLenum g_nativePlatform = 0;
void* g_nativeDisplay = nullptr;
// Set as soon as opening is tried, even if it fails; from then on the native display can no longer
// be changed.
bool g_displayOpened = false;

// Opens and initialises a display of the platform; EGL_NO_DISPLAY on failure.
EGLDisplay OpenDisplay(EGLenum platform, void* native) {
    // This is an extension function, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(platform, native, nullptr);
    if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
    return display;
}

// Asks which device is behind the display and looks for Mesa's software marker in its extensions.
// If a query is unavailable or fails, the display counts as hardware.
bool IsSoftwareDisplay(EGLDisplay display) {
    auto queryDisplay = reinterpret_cast<PFNEGLQUERYDISPLAYATTRIBEXTPROC>(
        eglGetProcAddress("eglQueryDisplayAttribEXT"));
    auto queryDevice = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(
        eglGetProcAddress("eglQueryDeviceStringEXT"));
    if (!queryDisplay || !queryDevice) return false;
    EGLAttrib device = 0;
    if (!queryDisplay(display, EGL_DEVICE_EXT, &device) || !device) return false;
    const char* ext = queryDevice(reinterpret_cast<EGLDeviceEXT>(device), EGL_EXTENSIONS);
    return ext && std::strstr(ext, "EGL_MESA_device_software") != nullptr;
}

// Translates one configuration into a descriptor. Window surfaces are reported as double-buffered,
// and pbuffer support stands for drawing to a bitmap, matching what SetPixelFormat creates.
CbnPixelFormatDescriptor Describe(EGLDisplay display, EGLConfig config, bool software) {
    auto get = [&](EGLint attribute) {
        // Starts at zero so that a failed query reads as an absent feature.
        EGLint value = 0;
        eglGetConfigAttrib(display, config, attribute, &value);
        return value;
    };
    CbnPixelFormatDescriptor d;
    d.nSize = sizeof(CbnPixelFormatDescriptor);
    d.nVersion = 1;
    d.dwFlags = CbnPixelFormatDescriptor::PFD_SUPPORT_OPENGL;
    const EGLint surfaces = get(EGL_SURFACE_TYPE);
    if (surfaces & EGL_WINDOW_BIT)
        d.dwFlags |= CbnPixelFormatDescriptor::PFD_DRAW_TO_WINDOW | CbnPixelFormatDescriptor::PFD_DOUBLEBUFFER;
    if (surfaces & EGL_PBUFFER_BIT) d.dwFlags |= CbnPixelFormatDescriptor::PFD_DRAW_TO_BITMAP;
    if (software || get(EGL_CONFIG_CAVEAT) == EGL_SLOW_CONFIG)
        d.dwFlags |= CbnPixelFormatDescriptor::PFD_GENERIC_FORMAT;
    d.iPixelType = CbnPixelFormatDescriptor::PFD_TYPE_RGBA;
    d.cRedBits = static_cast<std::uint8_t>(get(EGL_RED_SIZE));
    d.cGreenBits = static_cast<std::uint8_t>(get(EGL_GREEN_SIZE));
    d.cBlueBits = static_cast<std::uint8_t>(get(EGL_BLUE_SIZE));
    d.cAlphaBits = static_cast<std::uint8_t>(get(EGL_ALPHA_SIZE));
    d.cColorBits = static_cast<std::uint8_t>(d.cRedBits + d.cGreenBits + d.cBlueBits);
    // Blue occupies the lowest bits, then green, then red: with 8 bits each the shifts are 0, 8
    // and 16. Colour bits leave alpha out, so that format has 24.
    d.cGreenShift = d.cBlueBits;
    d.cRedShift = static_cast<std::uint8_t>(d.cBlueBits + d.cGreenBits);
    d.cDepthBits = static_cast<std::uint8_t>(get(EGL_DEPTH_SIZE));
    d.cStencilBits = static_cast<std::uint8_t>(get(EGL_STENCIL_SIZE));
    d.iLayerType = CbnPixelFormatDescriptor::PFD_MAIN_PLANE;
    return d;
}

DisplayState& State() {
    // Made on first use and never destroyed: no EGL call may run at exit.
    static DisplayState* state = [] {
        auto* s = new DisplayState;
        g_displayOpened = true;
        EGLenum platform = EGL_PLATFORM_SURFACELESS_MESA;
        EGLDisplay display = EGL_NO_DISPLAY;
        // The native display is tried first; if it cannot be opened, the surfaceless one takes
        // over and platform keeps saying so.
        if (g_nativePlatform) {
            display = OpenDisplay(g_nativePlatform, g_nativeDisplay);
            if (display != EGL_NO_DISPLAY) platform = g_nativePlatform;
        }
        if (display == EGL_NO_DISPLAY) display = OpenDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY) return s;
        // EGL starts with OpenGL ES as its API, so desktop OpenGL must be bound before contexts
        // are made. The binding belongs to the calling thread.
        if (!eglBindAPI(EGL_OPENGL_API)) return s;
        EGLint count = 0;
        eglGetConfigs(display, nullptr, 0, &count);
        std::vector<EGLConfig> all(static_cast<std::size_t>(count > 0 ? count : 0));
        // The first call only counts. This one writes the number really returned back into count,
        // which bounds the loop below.
        if (count > 0) eglGetConfigs(display, all.data(), count, &count);
        const bool software = IsSoftwareDisplay(display);
        for (EGLint i = 0; i < count; ++i) {
            EGLint renderable = 0, colourBuffer = 0, samples = 0, visual = 0;
            eglGetConfigAttrib(display, all[i], EGL_RENDERABLE_TYPE, &renderable);
            eglGetConfigAttrib(display, all[i], EGL_COLOR_BUFFER_TYPE, &colourBuffer);
            eglGetConfigAttrib(display, all[i], EGL_SAMPLES, &samples);
            // Pixel formats are single-sampled: multisampling would blur the
            // exclusive-or feedback and what a frame reads back.
            if (!(renderable & EGL_OPENGL_BIT) || colourBuffer != EGL_RGB_BUFFER || samples > 0) continue;
            eglGetConfigAttrib(display, all[i], EGL_NATIVE_VISUAL_ID, &visual);
            s->configs.push_back(all[i]);
            s->formats.push_back(Describe(display, all[i], software));
            s->visuals.push_back(visual);
        }
        // A display without a usable configuration is reported as no display at all.
        if (!s->configs.empty()) {
            s->display = display;
            s->platform = platform;
        }
        return s;
    }();
    return *state;
}

} // namespace

CpfGLDevice::CpfGLDevice(Kind kind, int width, int height) : m_kind(kind), m_width(width), m_height(height) {}

// A device with a given list of formats can describe and choose among them without touching EGL,
// but SetPixelFormat refuses to set one.
CpfGLDevice::CpfGLDevice(std::vector<CbnPixelFormatDescriptor> formats)
    : m_kind(Window), m_fixed(true), m_fixedFormats(std::move(formats)) {}

CpfGLDevice::~CpfGLDevice() {
    if (m_ownsSurface && m_surface != EGL_NO_SURFACE) {
        EGLDisplay display = GetDisplay();
        // EGL puts off destroying a surface while it is current, so the context is released first.
        if (eglGetCurrentSurface(EGL_DRAW) == m_surface)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroySurface(display, m_surface);
    }
}

EGLDisplay CpfGLDevice::GetDisplay() { return State().display; }

// Before the display is opened this just records the wish. Afterwards it returns true only if the
// same display was asked for and its platform was really opened, so a fallback to the surfaceless
// display gives false.
bool CpfGLDevice::UseNativeDisplay(EGLenum platform, void* nativeDisplay) {
    if (g_displayOpened) return State().platform == platform && g_nativePlatform == platform &&
                                g_nativeDisplay == nativeDisplay;
    g_nativePlatform = platform;
    g_nativeDisplay = nativeDisplay;
    return true;
}

EGLenum CpfGLDevice::GetPlatform() { return State().platform; }

// Must come before SetPixelFormat, which creates the surface for this window. A visual of 0
// switches off the visual check in FormatAt.
void CpfGLDevice::SetNativeWindow(EGLNativeWindowType window, EGLint visualId) {
    m_nativeWindow = window;
    m_visualId = visualId;
}

namespace {
CpfGLDevice::WindowDeviceMaker g_windowDeviceMaker = nullptr;
}

void CpfGLDevice::SetWindowDeviceMaker(WindowDeviceMaker maker) { g_windowDeviceMaker = maker; }

std::unique_ptr<CpfGLDevice> CpfGLDevice::CreateForWindow(CpfWnd* window) {
    // Until a maker is set, no window gets a device.
    if (!window || !g_windowDeviceMaker) return nullptr;
    return g_windowDeviceMaker(window);
}

EGLConfig CpfGLDevice::GetConfig(int index) {
    const DisplayState& s = State();
    if (index < 1 || index > static_cast<int>(s.configs.size())) return nullptr;
    return s.configs[static_cast<std::size_t>(index - 1)];
}

const std::vector<CbnPixelFormatDescriptor>& CpfGLDevice::Formats() const {
    return m_fixed ? m_fixedFormats : State().formats;
}

// Works on a copy, so limits that hold for one window do not reach the shared table. The position
// must be valid; callers check it first.
CbnPixelFormatDescriptor CpfGLDevice::FormatAt(std::size_t position) const {
    CbnPixelFormatDescriptor d = Formats()[position];
    // A native window takes only surfaces of its own visual.
    if (!m_fixed && m_kind == Window && m_nativeWindow && m_visualId != 0) {
        const auto& visuals = State().visuals;
        // A visual of 0 in the table means that none is known, and such a format stays allowed.
        if (position < visuals.size() && visuals[position] != 0 && visuals[position] != m_visualId)
            d.dwFlags &= ~(CbnPixelFormatDescriptor::PFD_DRAW_TO_WINDOW | CbnPixelFormatDescriptor::PFD_DOUBLEBUFFER);
    }
    return d;
}

// Returns the number of formats, or 0 for an index out of range. With a null out or too small a
// size nothing is written, yet the count still comes back, so a call with index 1 can be used just
// to count.
int CpfGLDevice::DescribePixelFormat(int index, unsigned size, CbnPixelFormatDescriptor* out) const {
    const int count = static_cast<int>(Formats().size());
    if (index < 1 || index > count) return 0;
    if (out && size >= sizeof(CbnPixelFormatDescriptor)) *out = FormatAt(static_cast<std::size_t>(index - 1));
    return count;
}

int CpfGLDevice::ChoosePixelFormat(const CbnPixelFormatDescriptor* wanted) const {
    if (!wanted || wanted->nSize != sizeof(CbnPixelFormatDescriptor)) return 0;
    // As the window system chooses: the surface kinds asked for are required;
    // then the closest colour and depth.
    const std::uint32_t required = wanted->dwFlags & (CbnPixelFormatDescriptor::PFD_SUPPORT_OPENGL |
                                                      CbnPixelFormatDescriptor::PFD_DRAW_TO_WINDOW |
                                                      CbnPixelFormatDescriptor::PFD_DRAW_TO_BITMAP);
    const auto& formats = Formats();
    int best = 0;
    long bestCost = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const CbnPixelFormatDescriptor f = FormatAt(i);
        if ((f.dwFlags & required) != required || f.iPixelType != wanted->iPixelType) continue;
        // Colour depth matters most, then not less depth than asked, then the rest.
        auto cost = [](int have, int want, int weight) {
            // A shortfall costs four times as much as the same excess. With 24 depth bits wanted,
            // 16 cost 10 * 4 * 8 = 320 and 32 cost 10 * 8 = 80.
            return weight * (have >= want ? have - want : 4 * (want - have));
        };
        long c = cost(f.cColorBits, wanted->cColorBits, 100) + cost(f.cDepthBits, wanted->cDepthBits, 10) +
                 cost(f.cAlphaBits, wanted->cAlphaBits, 1) + cost(f.cStencilBits, wanted->cStencilBits, 1);
        // A buffering mismatch does not rule a format out; it weighs as much as one surplus colour
        // bit.
        if ((wanted->dwFlags & CbnPixelFormatDescriptor::PFD_DOUBLEBUFFER) !=
            (f.dwFlags & CbnPixelFormatDescriptor::PFD_DOUBLEBUFFER))
            c += 100;
        // Only a strictly lower cost replaces the best, so the earlier format wins a tie.
        if (best == 0 || c < bestCost) {
            best = static_cast<int>(i) + 1;
            bestCost = c;
        }
    }
    return best;
}

// A repeated call succeeds only with the index already set. m_format is written last, so after a
// failed attempt another format can still be tried.
bool CpfGLDevice::SetPixelFormat(int index, const CbnPixelFormatDescriptor*) {
    if (m_format != 0) return m_format == index; // set once per device
    if (m_fixed) return false;
    EGLConfig config = GetConfig(index);
    if (!config) return false;
    if (m_kind == Bitmap) {
        if (m_width <= 0 || m_height <= 0) return false;
        const EGLint attributes[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
        m_surface = eglCreatePbufferSurface(GetDisplay(), config, attributes);
        if (m_surface == EGL_NO_SURFACE) return false;
        m_ownsSurface = true;
    } else if (m_nativeWindow) {
        const CbnPixelFormatDescriptor d = FormatAt(static_cast<std::size_t>(index - 1));
        // FormatAt has cleared this flag if the configuration's visual differs from the window's,
        // so a mismatch is turned down before EGL is asked.
        if (!(d.dwFlags & CbnPixelFormatDescriptor::PFD_DRAW_TO_WINDOW)) return false;
        m_surface = eglCreateWindowSurface(GetDisplay(), config, m_nativeWindow, nullptr);
        if (m_surface == EGL_NO_SURFACE) return false;
        m_ownsSurface = true;
        // Tools that leave the scene alone draw over the last frame, which
        // must therefore survive the swap.
        EGLint surfaces = 0;
        eglGetConfigAttrib(GetDisplay(), config, EGL_SURFACE_TYPE, &surfaces);
        // EGL accepts preserved swaps only for configurations that have this bit; without it the
        // surface keeps its default behaviour.
        if (surfaces & EGL_SWAP_BEHAVIOR_PRESERVED_BIT)
            eglSurfaceAttrib(GetDisplay(), m_surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED);
    }
    // A window device without a native window arrives here with no surface and still records its
    // format.
    m_format = index;
    return true;
}

// Copies the current context's frame into the attached image, whose size must equal the device's.
// Pixels go through a temporary buffer, so a failed read leaves the image as it was.
bool CpfGLDevice::ReadFrame() {
    if (!m_image || m_imageAccess->width(m_image) != m_width || m_imageAccess->height(m_image) != m_height)
        return false;
    // Rows arrive bottom-up, each padded to 4 bytes.
    const std::size_t stride = (static_cast<std::size_t>(m_width) * 3 + 3) & ~std::size_t{3};
    std::vector<unsigned char> frame(stride * static_cast<std::size_t>(m_height));
    // The pack settings belong to the caller's context, so they are saved here and put back after
    // the read.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, m_width, m_height, GL_BGR, GL_UNSIGNED_BYTE, frame.data());
    glPopClientAttrib();
    if (glGetError() != GL_NO_ERROR) return false;
    // OpenGL's first row is the bottom one, so it goes to image row m_height - 1. Only the pixel
    // bytes are copied, not the padding.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(m_imageAccess->row(m_image, m_height - 1 - y),
                    frame.data() + stride * static_cast<std::size_t>(y), static_cast<std::size_t>(m_width) * 3);
    return true;
}
