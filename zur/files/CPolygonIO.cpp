#include "zur/files/CPolygonIO.h"

#include <algorithm>
#include <stdexcept>

#include "zur/manager/CIndexList.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/manager/CPlxPolygon.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/base/WarnOwner.h"
#include "zur/base/zurReadAhead.h"

namespace AvZur {

CPolygonIO::CPolygonIO(CPlxTextReader* reader) : m_reader(reader) {}

CPolygonIO::CPolygonIO(CPlxTextWriter* writer) : m_writer(writer)
{
    if (CPlxMgr* manager = writer ? writer->getManager() : nullptr) {
        m_points = manager->PointList()->GetCount();
        m_storage = manager->GetExtStorage() != nullptr;
        m_properties = manager->MaterialList()->GetCount();
    }
}

void CPolygonIO::read(CPlxPolygon& polygon)
{
    if (!m_reader)
        throw std::runtime_error("No reader provided!");
    const int type = m_reader->nextSignificantChar();
    if (type != 'o' && type != 'p' && type != 'h')
        WarnOwner(m_reader->getManager(), "Polygone type unknown");
    polygon.setSmoothed(type == 'o');
    polygon.storePropertyIndex(m_reader->readInt());
    const int contours = type == 'h' ? m_reader->readInt() : 1;
    readIndexList(*polygon.getPointIndices());
    if (contours > 1) {
        CPlxHoleList& holes = *polygon.getHoles();
        holes.Reserve(std::int64_t(holes.getCount()) + std::min(contours - 1, kReadAhead));
        for (int i = 1; i < contours; ++i) {
            CPlxHole* hole = holes.newZurObject(-1);
            if (!hole)
                throw std::runtime_error("No memory availiable");
            readIndexList(*hole->getPointIndices());
        }
    }
}

void CPolygonIO::readIndexList(CIndexList& list)
{
    const int count = m_reader->readInt();
    if (count > 0)
        list.Reserve(std::int64_t(list.getCount()) + std::min(count, kReadAhead));
    for (int i = 0; i < count; ++i) {
        const std::int32_t index = m_reader->readInt();
        std::int32_t* entry = list.newZurObject(-1);
        if (!entry)
            throw std::runtime_error("No memory availiable");
        *entry = index;
    }
}

void CPolygonIO::write(CPlxPolygon& polygon)
{
    if (!m_writer)
        throw std::runtime_error("No writer provided!");
    const int property = polygon.getPropertyIndex();
    if (property < 0 || property >= m_properties)
        throw std::runtime_error("Polygon: invalid property index");
    CPlxHoleList& holes = *polygon.getHoles();
    const int holeCount = holes.getCount();
    const char* record = "\np\t";
    if (holeCount > 0) {
        if (polygon.isSmoothed())
            WarnOwner(m_writer->getManager(), "Holed polygone smoothed (smoothing will be loss)");
        record = "\nh\t";
    } else if (polygon.isSmoothed()) {
        record = "\no\t";
    }
    m_writer->writeString(record);
    m_writer->writeInt(property);
    if (holeCount > 0)
        m_writer->writeInt(holeCount + 1);
    writeIndexList(*polygon.getPointIndices());
    for (int i = 0; i < holeCount; ++i)
        writeIndexList(*holes.getZurObject(i)->getPointIndices());
}

void CPolygonIO::writeIndexList(CIndexList& list)
{
    const int count = list.getCount();
    m_writer->writeInt(count);
    for (int i = 0; i < count; ++i) {
        const std::int32_t index = *list.getZurObject(i);
        if (!m_storage && (index < 0 || index >= m_points))
            WarnOwner(m_writer->getManager(), "Polygon: invalid point index.");
        m_writer->writeInt(index);
    }
}

} // namespace AvZur
