// What an OpenGL port draws on: an off-screen bitmap backed by an EGL pbuffer,
// or a window whose surface the window backend supplies. The pixel-format calls
// answer as the window system's do: formats are the EGL display's OpenGL
// configs numbered from 1, and a device's format is set once.
// The display is surfaceless unless the window backend names its own native
// display (an X11 connection) before the first use: window surfaces then live
// on the same display as the pbuffers, so all contexts can share lists.
#pragma once

#include <EGL/egl.h>

#include <memory>
#include <vector>

#include "platform/gl/CbnPixelFormatDescriptor.h"

class CpfWnd;

class CpfGLDevice {
public:
    enum Kind { Bitmap, Window };

    CpfGLDevice(Kind kind, int width, int height);
    // A device offering a fixed list of formats (for choosers); it cannot be drawn on.
    explicit CpfGLDevice(std::vector<CbnPixelFormatDescriptor> formats);
    ~CpfGLDevice();
    CpfGLDevice(const CpfGLDevice&) = delete;
    CpfGLDevice& operator=(const CpfGLDevice&) = delete;

    // The surfaceless display, initialised on first use; EGL_NO_DISPLAY when
    // the machine has no EGL with desktop OpenGL.
    static EGLDisplay GetDisplay();
    static bool IsAvailable() { return GetDisplay() != EGL_NO_DISPLAY; }
    // Opens the display on a native display of the window system (an EGL
    // platform such as EGL_PLATFORM_X11_KHR) instead of the surfaceless one.
    // Only before the display is first used: false when it is open already
    // on anything else. When the native one cannot be opened the surfaceless
    // display is used after all.
    static bool UseNativeDisplay(EGLenum platform, void* nativeDisplay);
    // The EGL platform the display was opened on (opening it); 0 when none.
    static EGLenum GetPlatform();
    // The EGL config of a format index of the display, null when none.
    static EGLConfig GetConfig(int index);

    // The device of a window's surface. The window backend installs the maker;
    // without one no window can draw with OpenGL and the answer is null.
    using WindowDeviceMaker = std::unique_ptr<CpfGLDevice> (*)(CpfWnd* window);
    static void SetWindowDeviceMaker(WindowDeviceMaker maker);
    static std::unique_ptr<CpfGLDevice> CreateForWindow(CpfWnd* window);

    Kind GetKind() const { return m_kind; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    EGLSurface GetSurface() const { return m_surface; }
    // A window surface made by the window backend; the device does not own it.
    void SetWindowSurface(EGLSurface surface) { m_surface = surface; }
    // The native window of a window device on the display's native display,
    // and its visual (0: any). Setting the pixel format then makes the
    // window's surface, which the device owns; only formats of the window's
    // visual can draw to it. The surface keeps its picture across swaps
    // where the format allows, so tools can draw over the last frame.
    void SetNativeWindow(EGLNativeWindowType window, EGLint visualId);
    EGLNativeWindowType GetNativeWindow() const { return m_nativeWindow; }

    // The window system's pixel-format calls.
    int ChoosePixelFormat(const CbnPixelFormatDescriptor* wanted) const;
    // The number of formats; fills out (when size is at least 40) with format index.
    int DescribePixelFormat(int index, unsigned size, CbnPixelFormatDescriptor* out) const;
    bool SetPixelFormat(int index, const CbnPixelFormatDescriptor* descriptor);
    int GetPixelFormat() const { return m_format; }

    // The image a bitmap's frames are read into (not owned): any image class
    // with GetWidth, GetHeight and rows of 3-byte pixels (blue, green, red)
    // top row first through operator[], as the image classes keep colour.
    template <class Image> void SetImage(Image* image) {
        m_image = image;
        m_imageAccess = image ? &kImageAccess<Image> : nullptr;
    }
    // Reads the current frame buffer into the image (needs the context current).
    bool ReadFrame();

private:
    // The image's size and rows, whatever its class.
    struct ImageAccess {
        int (*width)(const void* image);
        int (*height)(const void* image);
        void* (*row)(void* image, int y);
    };
    template <class Image>
    static constexpr ImageAccess kImageAccess = {
        [](const void* image) { return static_cast<const Image*>(image)->GetWidth(); },
        [](const void* image) { return static_cast<const Image*>(image)->GetHeight(); },
        [](void* image, int y) { return static_cast<void*>((*static_cast<Image*>(image))[y]); },
    };

    const std::vector<CbnPixelFormatDescriptor>& Formats() const;
    // The format at a zero-based position as this device offers it.
    CbnPixelFormatDescriptor FormatAt(std::size_t position) const;

    Kind m_kind;
    int m_width = 0;
    int m_height = 0;
    int m_format = 0;
    EGLSurface m_surface = EGL_NO_SURFACE;
    EGLNativeWindowType m_nativeWindow = 0;
    EGLint m_visualId = 0;
    bool m_ownsSurface = false;
    bool m_fixed = false;
    std::vector<CbnPixelFormatDescriptor> m_fixedFormats;
    void* m_image = nullptr;
    const ImageAccess* m_imageAccess = nullptr;
};
