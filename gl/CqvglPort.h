// A port bound to a device: attaches a rendering context of a context class
// (shared context, named list space, kept context) and makes it current.
#pragma once

#include <map>
#include <set>

#include "foundation/core/CqvSharedObject.h"
#include "foundation/text/CqvString.h"
#include "gl/CbnPixelFormat.h"
#include "platform/gl/CbnPixelFormatDescriptor.h"
#include "gl/CoglPort.h"

class CbnglContext;
class CpfGLDevice;

class CqvglPort : public CoglPort {
public:
    struct ContextClassParams {
        const CbnPixelFormatDescriptor* descriptor = nullptr;
        // A valid index here skips the choice of a format in Attach.
        CbnPixelFormat pixelFormat;
        bool shareContext = false;
        bool keepContext = false;
        // Null or empty leaves the contexts outside any named list space.
        const char* listSpaceName = nullptr;
    };

    class ContextClass : public CqvSharedObject {
    public:
        explicit ContextClass(const ContextClassParams& params);
        ~ContextClass() override;

        bool shareContext = false;
        bool namedListSpace = false;
        bool keepContext = false;
        CqvString listSpaceName;
        CbnPixelFormatDescriptor descriptor;
        CbnPixelFormat pixelFormat;
        // Carries a reference of its own, released by the destructor; set only when keepContext
        // and shareContext are both true.
        CbnglContext* keptContext = nullptr;
        // Plain pointers without references; Detach takes a context out before its last reference
        // goes.
        std::set<CbnglContext*> contexts;
    };

    // The contexts that share lists under one name. The first one created fixes the pixel format,
    // and Attach refuses a class with another index.
    struct ListSpaceEntry {
        CbnPixelFormat pixelFormat;
        std::set<CbnglContext*> contexts;
    };

    CqvglPort();
    ~CqvglPort() override;

    static bool RegisterContextClass(const char* name, const ContextClassParams& params);
    static bool UnregisterContextClass(const char* name);
    static bool RegisterListSpace(const CqvString& name);
    static bool UnregisterListSpace(const CqvString& name);
    // Read access for the window layer and tests.
    static ContextClass* FindContextClass(const CqvString& name);
    static ListSpaceEntry* FindListSpace(const CqvString& name);

    // Returns false when already attached, when device is null or when no fitting format or
    // context can be had. The port does not own the device, which must outlive Detach.
    bool Attach(CpfGLDevice* device, const char* className);
    void Detach();
    bool MakeCurrent() override;
    bool IsCurrent() const override;
    bool IsValid() const override;
    CoglContext* GetContext() const override;
    bool CreateFontLists(const CqvString& name, int pointSize, int firstList) override;
    bool SwapBuffers();
    // Asked when the class descriptor yields no format; a result of 0 or less makes Attach fail.
    virtual int ChoosePixelFormat(CpfGLDevice* device) = 0;

    CbnglContext* GetGLContext() const { return m_context; }
    CpfGLDevice* GetDevice() const { return m_device; }
    const CqvString& GetListSpaceName() const { return m_listSpaceName; }

protected:
    CbnglContext* m_context = nullptr;
    CpfGLDevice* m_device = nullptr;
    CqvString m_contextClassName;
    CqvString m_listSpaceName;
    bool m_extensionsChecked = false;
};
