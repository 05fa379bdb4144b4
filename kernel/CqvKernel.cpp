#include "kernel/CqvKernel.h"

#include "database/CqvDatabase.h"

CqvKernel::CqvKernel() : m_actionManager(20), m_database(std::make_unique<CqvDatabase>(true)) {
    m_actionManager.SetMaxDepth(1000000);
}

CqvKernel::~CqvKernel() = default;

void CqvKernel::RegisterIds() {
    RegisterIdRanges(1000000, 1000001, 1000002, 1000008, 1000009, 1000014);
}

void CqvKernel::SetActionHandler(CqvActionHandler* handler) {
    m_actionManager.SetHandler(handler);
}
