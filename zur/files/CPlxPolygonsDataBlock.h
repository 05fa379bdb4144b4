// The "Polygons" block of a container: the polygon database as text.
#pragma once

#include "zur/streams/CPlxDataBlock.h"

namespace AvZur {

class CPlxPolygonsDataBlock final : public CPlxDataBlock {
public:
    explicit CPlxPolygonsDataBlock(CPlxMgr* manager) : CPlxDataBlock(manager) {}
    bool WriteContent(CPlxTextWriter& writer) override;

protected:
    CPlxDataBlock* CloneImpl() override { return new CPlxPolygonsDataBlock(GetManager()); }
};

} // namespace AvZur
