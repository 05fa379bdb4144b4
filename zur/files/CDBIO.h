// The database reader and writer of the manager: materials, points,
// polygons and lights as token text. With a client's external storage the
// points and polygons pass through it instead of the manager's lists.
#pragma once

namespace AvZur {

class CPlxMgr;
class CPlxTextReader;
class CPlxTextWriter;

class CDBIO {
public:
    // The version is the database format: 4 for the blocks of a container, 3
    // or 4 for a separate database file. Reader or writer may be null.
    CDBIO(CPlxMgr* manager, int version, CPlxTextReader* reader, CPlxTextWriter* writer)
        : m_reader(reader), m_writer(writer), m_manager(manager), m_version(version)
    {
    }

    // A whole separate database file: materials, points, one integer that is
    // not used, polygons, lights.
    void read();
    void readMaterials();
    void readPoints();
    void readPolygons();
    void readLights();
    void writeMaterials();
    void writePoints();
    void writePolygons();
    void writeLights();

private:
    CPlxTextReader& reader();
    CPlxTextWriter& writer();
    void readExternalPoints();
    void readExternalPolygons();
    void writeExternalPoints();
    void writeExternalPolygons();

    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
    CPlxMgr* m_manager;
    int m_version;
};

} // namespace AvZur
