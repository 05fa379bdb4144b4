// Common base of the sub-kernels, each of which serves one block of a million
// data ids: a data-server part, a publisher and (virtually, so a document
// kernel holds one) an action handler. Its action operations forward to the
// main kernel's action manager. Until Attach, and after Detach, the accessors
// answer null and the forwarders do nothing.
#pragma once

#include "kernel/data/CqvActionHandler.h"
#include "kernel/data/CqvDataServerPart.h"
#include "kernel/data/CqvPublisher.h"

#include "foundation/text/CqvString.h"

#include <cstdint>

class CqvAction;
class CqvActionManager;
class CqvDatabase;
class CqvKernel;
class CqvPreferences;
class CqvPreferencesKernel;

class CqvSubKernel : public CqvDataServerPart, public virtual CqvActionHandler, public CqvPublisher {
public:
    CqvSubKernel() = default;
    ~CqvSubKernel() override;

    // Stores the kernels and the data server, then registers the block.
    virtual void Attach(CqvKernel* mainKernel, CqvDataServer* dataServer, CqvPreferencesKernel* preferences);
    // Back to the unattached state; the data server keeps its registrations.
    void Detach();

    // Registers the command ids a+1 .. b-1, the value ids c+1 .. d-1 and the
    // action ids e+1 .. f-1, each range ascending; no bound is itself registered.
    void RegisterIdRanges(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e,
                          std::int32_t f);

    CqvKernel* GetMainKernel() const { return m_mainKernel; }
    CqvPreferencesKernel* GetPreferencesKernel() const { return m_preferencesKernel; }
    // The current application-wide preferences of the preferences kernel.
    CqvPreferences* GetPreferences();
    const CqvPreferences* GetPreferences() const;
    // The main kernel's database.
    CqvDatabase* GetDatabase();
    const CqvDatabase* GetDatabase() const;

    // Forwarders to the main kernel's action manager. Performing while
    // unattached deletes the action, which was handed over.
    void PerformAction(CqvAction* action, bool immediate);
    CqvAction* GetCurrentAction() const;
    void CommitCurrentAction(int unused = 0);
    void CancelCurrentAction(int unused = 0);
    void BeginActionGroup(CqvString name);
    void EndActionGroup();
    void AbortActionGroup();
    // 0 while unattached.
    std::int32_t BeginSubTransaction();
    void EndSubTransaction();
    void CancelSubTransaction();

private:
    CqvActionManager* ActionManager() const;

    CqvKernel* m_mainKernel = nullptr;
    CqvPreferencesKernel* m_preferencesKernel = nullptr;
};
