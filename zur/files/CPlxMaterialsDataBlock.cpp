/*
 * Has a temporary CDBIO write the manager's materials; its reader argument stays null.
 */
#include "zur/files/CPlxMaterialsDataBlock.h"

#include "zur/files/CDBIO.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

bool CPlxMaterialsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    CDBIO(GetManager(), 4, nullptr, &writer).writeMaterials();
    return true;
}

} // namespace AvZur
