// The "Materials" block of a container: the property (material) database as text.
#pragma once

#include "zur/streams/CPlxDataBlock.h"

namespace AvZur {

class CPlxMaterialsDataBlock final : public CPlxDataBlock {
public:
    explicit CPlxMaterialsDataBlock(CPlxMgr* manager) : CPlxDataBlock(manager) {}
    bool WriteContent(CPlxTextWriter& writer) override;

protected:
    CPlxDataBlock* CloneImpl() override { return new CPlxMaterialsDataBlock(GetManager()); }
};

} // namespace AvZur
