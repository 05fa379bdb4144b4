// The "Lights" block of a container: the light list as text.
#pragma once

#include "zur/streams/CPlxDataBlock.h"

namespace AvZur {

class CPlxLightsDataBlock final : public CPlxDataBlock {
public:
    explicit CPlxLightsDataBlock(CPlxMgr* manager) : CPlxDataBlock(manager) {}
    bool WriteContent(CPlxTextWriter& writer) override;

protected:
    CPlxDataBlock* CloneImpl() override { return new CPlxLightsDataBlock(GetManager()); }
};

} // namespace AvZur
