// The main sub-kernel of a document: here the owner of the document's action
// manager and database, which every sub-kernel reaches through it, and the
// server of the block 1000000.
#pragma once

#include "kernel/CqvActionManager.h"
#include "kernel/CqvSubKernel.h"

#include <memory>

class CqvDatabase;

class CqvKernel : public CqvSubKernel {
public:
    CqvKernel();
    ~CqvKernel() override;

    void RegisterIds() override;

    // The document's database, with name management on; never null.
    CqvDatabase* GetDatabase() { return m_database.get(); }
    const CqvDatabase* GetDatabaseConst() const { return m_database.get(); }
    CqvActionManager& GetActionManager() { return m_actionManager; }
    const CqvActionManager& GetActionManager() const { return m_actionManager; }
    // The handler every action of the manager is bound to.
    void SetActionHandler(CqvActionHandler* handler);

private:
    CqvActionManager m_actionManager;
    std::unique_ptr<CqvDatabase> m_database;
};
