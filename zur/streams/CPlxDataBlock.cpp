#include "zur/streams/CPlxDataBlock.h"

#include <exception>

#include "zur/streams/CPlxBufferedWriter.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/base/zurFailure.h"

namespace AvZur {

CPlxDataBlock::CPlxDataBlock(CPlxMgr* manager) : m_manager(manager)
{
    if (!manager)
        ThrowUnknownFailure();
}

CPlxDataBlock::~CPlxDataBlock() = default;

void CPlxDataBlock::Release() { delete this; }

bool CPlxDataBlock::Write(CPlxByteSink& sink, int)
{
    try {
        // The buffered writer's destructor sends what is left even after a
        // failure; the explicit flush reports a sink that refuses bytes.
        CPlxBufferedWriter buffered(&sink);
        CPlxTextWriter writer(m_manager, &buffered);
        const bool written = WriteContent(writer);
        buffered.Flush();
        return written && !buffered.HasFailed();
    } catch (...) {
        return false;
    }
}

CPlxDataBlock* CPlxDataBlock::Clone()
{
    try {
        return CloneImpl();
    } catch (...) {
        return nullptr;
    }
}

} // namespace AvZur
