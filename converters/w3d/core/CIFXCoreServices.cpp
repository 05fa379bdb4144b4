/*
 * Creates the shared sub-components, hands out their interfaces and releases them at the end.
 * StartUp first makes a reference object aimed at this one; CreateSubComponents then gives that
 * reference, not this object, to the parts that need the core services. The component getters go
 * through Forward, which answers only while m_initialized is set, so StartUp has to run before
 * them. Destruction clears the reference's target, because others may still hold the reference.
 */
#include "converters/w3d/core/CIFXCoreServices.h"

#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/core/CoreServicesLink.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/core/ImageToolsInterface.h"
#include "converters/w3d/base/LanguageToolsInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"
#include "converters/w3d/core/SchedulerInterface.h"
#include "converters/w3d/core/TextureIdManagerInterface.h"

IFXRESULT CIFXCoreServices::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_CoreServicesInterface, static_cast<CoreServicesInterface*>(this)},
                               {&IID_BaseInterface, static_cast<CoreServicesInterface*>(this)}});
}

// Most parts are released while the reference still has its target. The target is cleared
// afterwards, so a reference that outlives this object answers its forwarded calls with
// IFX_E_NOT_INITIALIZED instead of reaching a destroyed object.
CIFXCoreServices::~CIFXCoreServices() {
    IFXRelease(m_scheduler);
    IFXRelease(m_sceneGraph);
    IFXRelease(m_textureManager);
    IFXRelease(m_blockQueue);
    IFXRelease(m_imageTools);
    IFXRelease(m_languageTools);
    if (m_initialized && m_ref) {
        CoreServicesLink* link = nullptr;
        // m_ref is held as a CoreServicesInterface, while SetTarget belongs to the link interface
        // of the same object, so that one has to be asked for.
        if (IFXSUCCESS(m_ref->GetInterface(IID_CoreServicesLink, reinterpret_cast<void**>(&link)))) {
            link->SetTarget(nullptr);
            link->Release();
        }
    }
    IFXRelease(m_ref);
    IFXRelease(m_textureIdManager);
}

IFXRESULT CIFXCoreServices::StartUp() {
    if (!m_initialized) {
        CoreServicesLink* link = nullptr;
        CoreServicesInterface* refFace = nullptr;
        CoreServicesInterface* self = nullptr;
        IFXRESULT r = IFXCreateComponent(CID_CIFXCoreServicesRef, IID_CoreServicesLink, &link);
        if (IFXSUCCESS(r))
            r = link->GetInterface(IID_CoreServicesInterface, reinterpret_cast<void**>(&refFace));
        if (IFXSUCCESS(r))
            r = GetInterface(IID_CoreServicesInterface, reinterpret_cast<void**>(&self));
        if (IFXSUCCESS(r))
            r = link->SetTarget(self);
        if (IFXFAILURE(r)) {
            IFXRelease(self);
            IFXRelease(refFace);
            IFXRelease(link);
            return IFX_OK;
        }
        IFXRelease(m_ref);
        m_ref = refFace;
        // The flag must be set before CreateSubComponents, which refuses to run without it, and
        // before a part calls back through the reference, since Forward tests it too.
        m_initialized = 1;
        // The reference does not count its target.
        IFXRelease(self);
        IFXRelease(link);
    }
    if (IFXFAILURE(CreateSubComponents())) {
        m_initialized = 0;
        IFXRelease(m_ref);
    }
    return IFX_OK;
}

IFXRESULT CIFXCoreServices::CreateSubComponents() {
    if (!m_initialized)
        return IFX_E_ALREADY_INITIALIZED;
    IFXRESULT r = IFXCreateComponent(CID_CIFXScheduler, IID_SchedulerInterface, &m_scheduler);
    if (IFXSUCCESS(r))
        r = m_scheduler->Initialize(m_ref);
    if (IFXFAILURE(r)) {
        IFXRelease(m_scheduler);
        return IFX_E_UNDEFINED;
    }
    r = IFXCreateComponent(CID_CIFXSceneGraph, IID_SceneGraphInterface, &m_sceneGraph);
    if (IFXSUCCESS(r))
        r = m_sceneGraph->BindCoreServices(m_ref);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXTextureManager, IID_TextureManagerInterface, &m_textureManager);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXDataBlockQueue, IID_BlockQueueInterface, &m_blockQueue);
    // m_imageTools is only a BaseInterface pointer; the cast to ImageToolsInterface below holds
    // because that interface id is requested here.
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXMoaImageTools, IID_ImageToolsInterface, &m_imageTools);
    // The image tools decode only with the language tools they reach through us.
    if (IFXSUCCESS(r))
        r = static_cast<ImageToolsInterface*>(m_imageTools)->SetCoreServices(nullptr, m_ref);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXMoaLanguageTools, IID_LanguageToolsInterface, &m_languageTools);
    // Parts go in the reverse order of their creation, so each is released before the ones made
    // earlier.
    if (IFXFAILURE(r)) {
        IFXRelease(m_languageTools);
        IFXRelease(m_imageTools);
        IFXRelease(m_blockQueue);
        IFXRelease(m_textureManager);
        IFXRelease(m_sceneGraph);
        IFXRelease(m_scheduler);
        return r;
    }
    r = IFXCreateComponent(CID_CIFXTextureIdManager, IID_TextureIdManagerInterface, &m_textureIdManager);
    if (IFXFAILURE(r))
        IFXRelease(m_textureIdManager);
    return r;
}

// The order of the tests decides the result: before StartUp a null out gives
// IFX_E_NOT_INITIALIZED, afterwards IFX_E_INVALID_POINTER. A part that does not exist yet, as when
// one being created asks for a later one, also gives IFX_E_NOT_INITIALIZED.
IFXRESULT CIFXCoreServices::Forward(BaseInterface* component, const IFXGUID& id, void** out) const {
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!component)
        return IFX_E_NOT_INITIALIZED;
    return component->GetInterface(id, out);
}

IFXRESULT CIFXCoreServices::GetScheduler(const IFXGUID& id, void** out) {
    return Forward(m_scheduler, id, out);
}

IFXRESULT CIFXCoreServices::GetSceneGraph(const IFXGUID& id, void** out) {
    return Forward(m_sceneGraph, id, out);
}

IFXRESULT CIFXCoreServices::GetBlockQueue(const IFXGUID& id, void** out) {
    return Forward(m_blockQueue, id, out);
}

IFXRESULT CIFXCoreServices::GetImageTools(const IFXGUID& id, void** out) {
    return Forward(m_imageTools, id, out);
}

IFXRESULT CIFXCoreServices::GetLanguageTools(const IFXGUID& id, void** out) {
    return Forward(m_languageTools, id, out);
}

IFXRESULT CIFXCoreServices::GetCoreServicesRef(CoreServicesInterface** out) {
    // This one tests the pointer before the flag.
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!m_initialized || !m_ref)
        return IFX_E_NOT_INITIALIZED;
    // The caller gets a count of its own on the reference and has to release it.
    m_ref->Retain();
    *out = m_ref;
    return IFX_OK;
}

IFXRESULT CIFXCoreServices::GetOptionFlag(std::uint32_t* out) {
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_optionFlag;
    return IFX_OK;
}

IFXRESULT CIFXCoreServices::SetOptionFlag(std::uint32_t value) {
    if (!m_initialized)
        return IFX_E_NOT_INITIALIZED;
    m_optionFlag = value;
    return IFX_OK;
}
