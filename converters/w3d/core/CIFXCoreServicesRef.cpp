/*
 * Passes the getter and option calls on to the target given to SetTarget and returns the target's
 * result unchanged. With a null target, as before the link is made or after the core services are
 * destroyed, these calls give IFX_E_NOT_INITIALIZED and leave the out pointer alone. The target is
 * not counted, so its owner has to clear it before going away.
 */
#include "converters/w3d/core/CIFXCoreServicesRef.h"

// The object has two interface bases. IID_BaseInterface is answered through the link side, so that
// this id gives the same pointer each time.
IFXRESULT CIFXCoreServicesRef::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_CoreServicesLink, static_cast<CoreServicesLink*>(this)},
                               {&IID_BaseInterface, static_cast<CoreServicesLink*>(this)},
                               {&IID_CoreServicesInterface, static_cast<CoreServicesInterface*>(this)}});
}

IFXRESULT CIFXCoreServicesRef::GetScheduler(const IFXGUID& id, void** out) {
    return m_target ? m_target->GetScheduler(id, out) : IFX_E_NOT_INITIALIZED;
}

IFXRESULT CIFXCoreServicesRef::GetSceneGraph(const IFXGUID& id, void** out) {
    return m_target ? m_target->GetSceneGraph(id, out) : IFX_E_NOT_INITIALIZED;
}

IFXRESULT CIFXCoreServicesRef::GetBlockQueue(const IFXGUID& id, void** out) {
    return m_target ? m_target->GetBlockQueue(id, out) : IFX_E_NOT_INITIALIZED;
}

IFXRESULT CIFXCoreServicesRef::GetImageTools(const IFXGUID& id, void** out) {
    return m_target ? m_target->GetImageTools(id, out) : IFX_E_NOT_INITIALIZED;
}

// With CIFXCoreServices as the target, the answer is the reference in its m_ref, counted once more
// for the caller.
IFXRESULT CIFXCoreServicesRef::GetCoreServicesRef(CoreServicesInterface** out) {
    return m_target ? m_target->GetCoreServicesRef(out) : IFX_E_NOT_INITIALIZED;
}

IFXRESULT CIFXCoreServicesRef::GetLanguageTools(const IFXGUID& id, void** out) {
    return m_target ? m_target->GetLanguageTools(id, out) : IFX_E_NOT_INITIALIZED;
}

IFXRESULT CIFXCoreServicesRef::GetOptionFlag(std::uint32_t* out) {
    return m_target ? m_target->GetOptionFlag(out) : IFX_E_NOT_INITIALIZED;
}

IFXRESULT CIFXCoreServicesRef::SetOptionFlag(std::uint32_t value) {
    return m_target ? m_target->SetOptionFlag(value) : IFX_E_NOT_INITIALIZED;
}
