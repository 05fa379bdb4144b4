#include "kernel/kernels/CqvSubKernel.h"

#include "kernel/data/CqvAction.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/kernels/CqvPreferencesKernel.h"

#include <utility>

CqvSubKernel::~CqvSubKernel() = default;

void CqvSubKernel::Attach(CqvKernel* mainKernel, CqvDataServer* dataServer,
                          CqvPreferencesKernel* preferences) {
    m_preferencesKernel = preferences;
    m_mainKernel = mainKernel;
    SetDataServer(dataServer);
    RegisterIds();
}

void CqvSubKernel::Detach() {
    m_preferencesKernel = nullptr;
    m_mainKernel = nullptr;
    SetDataServer(nullptr);
}

CqvPreferences* CqvSubKernel::GetPreferences() {
    return m_preferencesKernel != nullptr ? &m_preferencesKernel->GetPreferences() : nullptr;
}

const CqvPreferences* CqvSubKernel::GetPreferences() const {
    return m_preferencesKernel != nullptr ? &std::as_const(*m_preferencesKernel).GetPreferences() : nullptr;
}

CqvDatabase* CqvSubKernel::GetDatabase() {
    return m_mainKernel != nullptr ? m_mainKernel->GetDatabase() : nullptr;
}

const CqvDatabase* CqvSubKernel::GetDatabase() const {
    return m_mainKernel != nullptr ? m_mainKernel->GetDatabaseConst() : nullptr;
}

void CqvSubKernel::RegisterIdRanges(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
                                    std::int32_t e, std::int32_t f) {
    // 64-bit counters, so a bound at the end of the int range cannot overflow.
    for (std::int64_t id = std::int64_t{a} + 1; id < b; ++id)
        RegisterCommandId(static_cast<std::int32_t>(id));
    for (std::int64_t id = std::int64_t{c} + 1; id < d; ++id)
        RegisterValueId(static_cast<std::int32_t>(id));
    for (std::int64_t id = std::int64_t{e} + 1; id < f; ++id)
        RegisterActionId(static_cast<std::int32_t>(id));
}

CqvActionManager* CqvSubKernel::ActionManager() const {
    return m_mainKernel ? &m_mainKernel->GetActionManager() : nullptr;
}

void CqvSubKernel::PerformAction(CqvAction* action, bool immediate) {
    if (CqvActionManager* manager = ActionManager())
        manager->Perform(action, immediate);
    else
        delete action;
}

CqvAction* CqvSubKernel::GetCurrentAction() const {
    CqvActionManager* manager = ActionManager();
    return manager ? manager->GetCurrentAction() : nullptr;
}

void CqvSubKernel::CommitCurrentAction(int unused) {
    if (CqvActionManager* manager = ActionManager())
        manager->CommitCurrent(unused);
}

void CqvSubKernel::CancelCurrentAction(int unused) {
    if (CqvActionManager* manager = ActionManager())
        manager->CancelCurrent(unused);
}

void CqvSubKernel::BeginActionGroup(CqvString name) {
    if (CqvActionManager* manager = ActionManager())
        manager->BeginGroup(name);
}

void CqvSubKernel::EndActionGroup() {
    if (CqvActionManager* manager = ActionManager())
        manager->EndGroup();
}

void CqvSubKernel::AbortActionGroup() {
    if (CqvActionManager* manager = ActionManager())
        manager->AbortGroup();
}

std::int32_t CqvSubKernel::BeginSubTransaction() {
    CqvActionManager* manager = ActionManager();
    return manager ? manager->BeginSubTransaction() : 0;
}

void CqvSubKernel::EndSubTransaction() {
    if (CqvActionManager* manager = ActionManager())
        manager->EndSubTransaction();
}

void CqvSubKernel::CancelSubTransaction() {
    if (CqvActionManager* manager = ActionManager())
        manager->CancelSubTransaction();
}
