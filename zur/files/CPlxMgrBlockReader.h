// The manager's reader of a container's "<[CDATA[" blocks: each block's
// text goes into the manager's databases or options, and the element gets
// the block that writes it again. A kind met twice is refused, since each
// block writes the whole database again.
#pragma once

#include "zur/streams/CPlxDataBlockReader.h"

namespace AvZur {

class CPlxMgr;

class CPlxMgrBlockReader final : public CPlxDataBlockReader {
public:
    explicit CPlxMgrBlockReader(CPlxMgr& manager) : m_manager(manager) {}
    // Failures propagate with their own text.
    bool ReadBlock(CPlxXmlElement& element, CPlxCDataStream& stream) override;

private:
    CPlxMgr& m_manager;
    int m_seen = 0;
};

} // namespace AvZur
