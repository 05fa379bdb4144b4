#include "zur/CPlxOptionsDataBlock.h"

#include "zur/COPTIO.h"
#include "zur/CPlxTextWriter.h"

namespace AvZur {

bool CPlxOptionsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    COPTIO(nullptr, &writer).write(*GetManager(), 2);
    return true;
}

} // namespace AvZur
