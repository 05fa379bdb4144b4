#include "zur/CPlxOptionsDataBlock.h"

#include "zur/CPlxTextWriter.h"

namespace AvZur {

bool CPlxOptionsDataBlock::WriteContent(CPlxTextWriter&)
{
    // The options text comes with the container settings; until then the
    // block is written empty.
    return true;
}

} // namespace AvZur
