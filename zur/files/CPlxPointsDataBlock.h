// The "Points" block of a container: the point database as text.
#pragma once

#include "zur/streams/CPlxDataBlock.h"

namespace AvZur {

class CPlxPointsDataBlock final : public CPlxDataBlock {
public:
    explicit CPlxPointsDataBlock(CPlxMgr* manager) : CPlxDataBlock(manager) {}
    bool WriteContent(CPlxTextWriter& writer) override;

protected:
    CPlxDataBlock* CloneImpl() override { return new CPlxPointsDataBlock(GetManager()); }
};

} // namespace AvZur
