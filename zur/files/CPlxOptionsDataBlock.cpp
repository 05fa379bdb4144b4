/*
 * Writes the options of the manager through a COPTIO that has no reader.
 */
#include "zur/files/CPlxOptionsDataBlock.h"

#include "zur/files/COPTIO.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

bool CPlxOptionsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    COPTIO(nullptr, &writer).write(*GetManager(), 2);
    return true;
}

} // namespace AvZur
