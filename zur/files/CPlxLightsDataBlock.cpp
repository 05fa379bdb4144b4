#include "zur/CPlxLightsDataBlock.h"

#include "zur/CDBIO.h"
#include "zur/CPlxTextWriter.h"

namespace AvZur {

bool CPlxLightsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    CDBIO(GetManager(), 4, nullptr, &writer).writeLights();
    return true;
}

} // namespace AvZur
