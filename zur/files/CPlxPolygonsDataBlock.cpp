#include "zur/CPlxPolygonsDataBlock.h"

#include "zur/CDBIO.h"
#include "zur/CPlxTextWriter.h"

namespace AvZur {

bool CPlxPolygonsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    CDBIO(GetManager(), 4, nullptr, &writer).writePolygons();
    return true;
}

} // namespace AvZur
