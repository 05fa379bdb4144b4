/*
 * Binds a port to a device through context classes and list spaces, which two process-wide tables
 * keep by name. Attach looks up or makes the class, settles the pixel format once per class, then
 * either joins a context the class already has or creates one that shares lists with a context of
 * the named list space. Detach undoes this and takes a context out of its class and list space
 * when the last port lets it go.
 */
#include "gl/CqvglPort.h"

#include <GL/gl.h>

#include "gl/CbnglContext.h"
#include "platform/gl/CpfGLDevice.h"
#include "platform/gl/pfGLFont.h"

namespace {

// Made on first use and never destroyed, so that no EGL or GL call runs at exit.
std::map<CqvString, CqvglPort::ContextClass*>& Classes() {
    static auto* table = new std::map<CqvString, CqvglPort::ContextClass*>;
    return *table;
}

std::map<CqvString, CqvglPort::ListSpaceEntry>& ListSpaces() {
    static auto* table = new std::map<CqvString, CqvglPort::ListSpaceEntry>;
    return *table;
}

} // namespace

CqvglPort::ContextClass::ContextClass(const ContextClassParams& params)
    : shareContext(params.shareContext), keepContext(params.keepContext),
      listSpaceName(params.listSpaceName ? params.listSpaceName : ""), pixelFormat(params.pixelFormat) {
    namedListSpace = listSpaceName.GetLength() > 0;
    if (params.descriptor && params.descriptor->nSize == sizeof(CbnPixelFormatDescriptor))
        descriptor = *params.descriptor;
}

CqvglPort::ContextClass::~ContextClass() {
    if (keptContext) keptContext->Release();
}

CqvglPort::CqvglPort() = default;
CqvglPort::~CqvglPort() = default;

// The first registration of a name fixes its parameters. A second one ignores params and only adds
// a reference, so it takes two calls of UnregisterContextClass to remove the class.
bool CqvglPort::RegisterContextClass(const char* name, const ContextClassParams& params) {
    if (!name || !*name) return false;
    auto& classes = Classes();
    ContextClass*& cls = classes[CqvString(name)];
    if (!cls) cls = new ContextClass(params);
    cls->Retain();
    return true;
}

bool CqvglPort::UnregisterContextClass(const char* name) {
    auto& classes = Classes();
    auto it = classes.find(CqvString(name ? name : ""));
    if (it == classes.end()) return false;
    ContextClass* cls = it->second;
    // A class that keeps its context stays registered, and the call still returns true.
    if (!cls->keepContext) {
        // Read before Release, which may destroy the class; the table entry goes first, or it
        // would point at freed memory.
        const bool last = cls->GetRefCount() <= 1;
        if (last) classes.erase(it);
        cls->Release();
    }
    return true;
}

bool CqvglPort::RegisterListSpace(const CqvString& name) {
    if (name.GetLength() == 0) return false;
    ListSpaces()[name];
    return true;
}

bool CqvglPort::UnregisterListSpace(const CqvString& name) { return ListSpaces().erase(name) > 0; }

CqvglPort::ContextClass* CqvglPort::FindContextClass(const CqvString& name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

CqvglPort::ListSpaceEntry* CqvglPort::FindListSpace(const CqvString& name) {
    auto it = ListSpaces().find(name);
    return it == ListSpaces().end() ? nullptr : &it->second;
}

bool CqvglPort::Attach(CpfGLDevice* device, const char* className) {
    if (m_device || m_context || !device) return false;
    m_contextClassName = className ? className : "";
    ContextClass* cls = FindContextClass(m_contextClassName);
    // An empty name is never registered, so a null or empty className ends up here too.
    if (!cls) cls = new ContextClass(ContextClassParams{}); // this attach only
    cls->Retain();

    CbnglContext* context = nullptr;
    if (cls->shareContext && !cls->contexts.empty()) {
        context = *cls->contexts.begin();
        if (!device->SetPixelFormat(cls->pixelFormat.m_index, &cls->descriptor)) {
            cls->Release();
            return false;
        }
        context->Retain();
        // Whichever port lets the shared context go last takes it out of its
        // list space, not only the port that made it.
        if (cls->namedListSpace) m_listSpaceName = cls->listSpaceName;
    } else {
        // Chosen by the first attach and reused by later ones. A class descriptor of the right
        // size is tried first; if that gives no index, the port's own ChoosePixelFormat decides.
        if (!cls->pixelFormat.IsValid()) {
            int index = 0;
            if (cls->descriptor.nSize == sizeof(CbnPixelFormatDescriptor))
                index = device->ChoosePixelFormat(&cls->descriptor);
            if (index <= 0) index = ChoosePixelFormat(device);
            if (index <= 0) {
                cls->Release();
                return false;
            }
            cls->pixelFormat.m_index = index;
        }
        const int index = cls->pixelFormat.m_index;
        device->DescribePixelFormat(index, sizeof(CbnPixelFormatDescriptor), &cls->descriptor);
        if (!device->SetPixelFormat(index, &cls->descriptor)) {
            cls->Release();
            return false;
        }
        ListSpaceEntry* entry = nullptr;
        CbnglContext* shareWith = nullptr;
        if (cls->namedListSpace) {
            RegisterListSpace(cls->listSpaceName);
            entry = FindListSpace(cls->listSpaceName);
            // Contexts of different pixel formats never share lists.
            if (entry->pixelFormat.IsValid() && entry->pixelFormat.m_index != index) {
                if (entry->contexts.empty()) UnregisterListSpace(cls->listSpaceName);
                cls->Release();
                return false;
            }
            if (!entry->contexts.empty()) shareWith = *entry->contexts.begin();
        }
        context = new CbnglContext;
        if (!context->Create(device, shareWith)) {
            context->Delete();
            // An entry without contexts is not left behind by a failed attach, whether this call
            // made it or found it.
            if (entry && entry->contexts.empty()) UnregisterListSpace(cls->listSpaceName);
            cls->Release();
            return false;
        }
        context->Retain();
        if (entry) {
            entry->pixelFormat.m_index = index;
            entry->contexts.insert(context);
            m_listSpaceName = cls->listSpaceName;
        }
    }
    cls->contexts.insert(context);
    // The class's own reference makes the count 2 while one port is attached. Detach then never
    // sees a count of 1, so the context stays in the class for the next attach to share.
    if (cls->keepContext && cls->shareContext && !cls->keptContext) {
        context->Retain();
        cls->keptContext = context;
    }
    // m_context and m_device are set only after the last possible failure, so a refused attach can
    // be tried again.
    m_context = context;
    // Balances the Retain above. For a class made just for this attach that was the only
    // reference, so cls must not be used from here on.
    cls->Release();
    m_device = device;
    return true;
}

void CqvglPort::Detach() {
    if (IsValid()) MakeCurrent();
    if (!m_context) return;
    CbnglContext* context = m_context;
    m_context = nullptr;
    // A count of 1 means this port holds the last reference. The context must leave both sets
    // before Release, or a later attach could share with a freed one.
    if (context->GetRefCount() == 1) {
        if (ContextClass* cls = FindContextClass(m_contextClassName)) cls->contexts.erase(context);
        if (ListSpaceEntry* entry = FindListSpace(m_listSpaceName)) {
            entry->contexts.erase(context);
            if (entry->contexts.empty()) UnregisterListSpace(m_listSpaceName);
        }
    }
    context->Release();
    m_listSpaceName = CqvString();
}

bool CqvglPort::MakeCurrent() {
    if (!m_context || !m_context->MakeCurrent(m_device)) return false;
    // The texture cache needs the border-clamp flag before its first bind.
    if (!m_extensionsChecked) {
        CheckExtensions();
        m_extensionsChecked = true;
    }
    return true;
}

bool CqvglPort::IsCurrent() const {
    // A shared context can be current on another port's surface, so the draw surface is compared
    // too.
    return m_context && m_device && m_context->IsCurrent() && eglGetCurrentSurface(EGL_DRAW) == m_device->GetSurface();
}

bool CqvglPort::IsValid() const { return m_device && m_device->GetPixelFormat() > 0 && m_context && m_context->IsValid(); }

CoglContext* CqvglPort::GetContext() const { return m_context; }

bool CqvglPort::CreateFontLists(const CqvString& name, int pointSize, int firstList) {
    return pfGLFont::CreateBitmapLists(name.ToCharString(), pointSize, firstList);
}

bool CqvglPort::SwapBuffers() {
    if (!m_context || !m_device) return false;
    if (m_context->MakeCurrent(m_device)) glFinish();
    return m_context->SwapBuffers(m_device);
}
