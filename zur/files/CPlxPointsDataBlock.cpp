/*
 * Sends the manager's points to the writer by way of a CDBIO without reader.
 */
#include "zur/files/CPlxPointsDataBlock.h"

#include "zur/files/CDBIO.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

bool CPlxPointsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    CDBIO(GetManager(), 4, nullptr, &writer).writePoints();
    return true;
}

} // namespace AvZur
