// Moves the manager's point and polygon lists to and from their text
// databases: a count, then the records. Progress runs over 2000: points take
// 0 to 1000, polygons 1000 to 2000.
#pragma once

namespace AvZur {

class CPlxMgr;
class CPlxTextReader;
class CPlxTextWriter;

class CMgrDBIO {
public:
    CMgrDBIO(CPlxTextReader* reader, CPlxMgr* manager, int version)
        : m_reader(reader), m_manager(manager), m_version(version)
    {
    }
    CMgrDBIO(CPlxTextWriter* writer, CPlxMgr* manager, int version)
        : m_writer(writer), m_manager(manager), m_version(version)
    {
    }

    // Appends the database's points to the manager's point list.
    void readPoints();
    void writePoints();
    // Appends the database's polygons to the manager's polygon list.
    void readPolygons();
    void writePolygons();

    int getVersion() const { return m_version; }

private:
    CPlxTextReader* m_reader = nullptr;
    CPlxTextWriter* m_writer = nullptr;
    CPlxMgr* m_manager;
    int m_version;
};

} // namespace AvZur
