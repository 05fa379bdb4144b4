/*
 * Lets a CDBIO built on the writer alone put out the manager's polygons.
 */
#include "zur/files/CPlxPolygonsDataBlock.h"

#include "zur/files/CDBIO.h"
#include "zur/streams/CPlxTextWriter.h"

namespace AvZur {

bool CPlxPolygonsDataBlock::WriteContent(CPlxTextWriter& writer)
{
    CDBIO(GetManager(), 4, nullptr, &writer).writePolygons();
    return true;
}

} // namespace AvZur
