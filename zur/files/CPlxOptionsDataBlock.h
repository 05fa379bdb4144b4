// The "Options" block of a container: the options text as text.
#pragma once

#include "zur/streams/CPlxDataBlock.h"

namespace AvZur {

class CPlxOptionsDataBlock final : public CPlxDataBlock {
public:
    explicit CPlxOptionsDataBlock(CPlxMgr* manager) : CPlxDataBlock(manager) {}
    bool WriteContent(CPlxTextWriter& writer) override;

protected:
    CPlxDataBlock* CloneImpl() override { return new CPlxOptionsDataBlock(GetManager()); }
};

} // namespace AvZur
