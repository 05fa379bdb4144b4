#include "zur/CPlxMaterialsDataBlock.h"

#include "zur/CDBIO.h"
#include "zur/CPlxTextWriter.h"

namespace AvZur {

bool CPlxMaterialsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    CDBIO(GetManager(), 4, nullptr, &writer).writeMaterials();
    return true;
}

} // namespace AvZur
