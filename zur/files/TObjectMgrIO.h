// Reads and writes a whole list of the manager as a database: a count, then
// one record per element.
#pragma once

namespace AvZur {

class CAnimationKey;
class CLight;
class CPlxMgr;
class CPlxProperty;
class CPlxTextReader;
class CPlxTextWriter;

template <class T>
class TObjectMgrIO;

template <class T>
class CPlxGenericList;

// The "Materials" database.
template <>
class TObjectMgrIO<CPlxProperty> {
public:
    TObjectMgrIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}
    // Appends the database's properties to the manager's list.
    void read(CPlxMgr& manager, int version);
    void write(CPlxMgr& manager, int version);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

// The "Lights" database. A sun light (kind 3) is not kept in the list.
template <>
class TObjectMgrIO<CLight> {
public:
    TObjectMgrIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}
    // Appends the database's lights to the manager's list.
    void read(CPlxMgr& manager, int version);
    void write(CPlxMgr& manager, int version);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

// The keys of an animation sequence: a count, then one key each.
template <>
class TObjectMgrIO<CAnimationKey> {
public:
    TObjectMgrIO(CPlxTextReader* reader, CPlxTextWriter* writer) : m_reader(reader), m_writer(writer) {}
    // Appends the keys read; a count of 0 or below reads nothing.
    void read(CPlxGenericList<CAnimationKey>& keys, int format);

private:
    CPlxTextReader* m_reader;
    CPlxTextWriter* m_writer;
};

} // namespace AvZur
