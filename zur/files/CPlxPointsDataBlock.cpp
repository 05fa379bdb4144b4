#include "zur/CPlxPointsDataBlock.h"

#include "zur/CDBIO.h"
#include "zur/CPlxTextWriter.h"

namespace AvZur {

bool CPlxPointsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    CDBIO(GetManager(), 4, nullptr, &writer).writePoints();
    return true;
}

} // namespace AvZur
