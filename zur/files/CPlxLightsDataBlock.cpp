/*
 * Writes the manager's lights as text through a temporary CDBIO, which gets no reader.
 */
#include "zur/files/CPlxLightsDataBlock.h"

#include "zur/files/CDBIO.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

bool CPlxLightsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    CDBIO(GetManager(), 4, nullptr, &writer).writeLights();
    return true;
}

} // namespace AvZur
