#include "zur/files/TObjectMgrIO.h"

#include <memory>
#include <stdexcept>

#include "zur/records/CAnimationKey.h"
#include "zur/io/CAnimationKeyIO.h"
#include "zur/io/CLightIO.h"
#include "zur/base/CPlxGenericList.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxTextReader.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/io/CPropertyDBIO.h"

namespace AvZur {

void TObjectMgrIO<CPlxProperty>::read(CPlxMgr& manager, int version)
{
    if (!m_reader)
        throw std::runtime_error("No reader provided in TObjectMgrIO!");
    const int count = m_reader->readToken().toInt();
    CPropertyDBIO io(m_reader, nullptr);
    for (int i = 0; i < count; ++i) {
        auto property = std::make_unique<CPlxProperty>();
        io.read(*property, version);
        if (!manager.MaterialList()->Append(property.release()))
            throw std::runtime_error("No memory availiable");
    }
}

void TObjectMgrIO<CPlxProperty>::write(CPlxMgr& manager, int version)
{
    if (!m_writer)
        throw std::runtime_error("No writer provided in TObjectMgrIO!");
    CPlxPropertyList& list = *manager.MaterialList();
    m_writer->writeInt(list.GetCount());
    m_writer->writeString("\n");
    CPropertyDBIO io(nullptr, m_writer);
    for (int i = 0; i < list.GetCount(); ++i) {
        io.write(*list.getZurObject(i), version);
        m_writer->writeString("\n");
    }
}

void TObjectMgrIO<CLight>::read(CPlxMgr& manager, int version)
{
    if (!m_reader)
        throw std::runtime_error("No reader provided in TObjectMgrIO specializing CLight!");
    const int count = m_reader->readToken().toInt();
    CLightIO io(m_reader, nullptr);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CLight> light(io.read(version));
        // The sun is the heliodon's, not a light of the list.
        if (light->getKind() == 3) {
            manager.SetHeliodonFromLight(*light);
            continue;
        }
        if (!manager.LightList()->Append(light.release()))
            throw std::runtime_error("No memory availiable");
    }
}

void TObjectMgrIO<CLight>::write(CPlxMgr& manager, int version)
{
    if (!m_writer)
        throw std::runtime_error("No writer provided in TObjectMgrIO specializing CLight!");
    CPlxLightList& list = *manager.LightList();
    m_writer->writeInt(list.GetCount());
    m_writer->writeString("\n");
    CLightIO io(nullptr, m_writer);
    for (int i = 0; i < list.GetCount(); ++i) {
        io.write(*list.getZurObject(i), version);
        m_writer->writeString("\n");
    }
    m_writer->writeString("\n");
}

void TObjectMgrIO<CAnimationKey>::read(CPlxGenericList<CAnimationKey>& keys, int format)
{
    if (!m_reader)
        throw std::runtime_error("No reader provided in TObjectMgrIO!");
    const int count = m_reader->readToken().toInt();
    CAnimationKeyIO io(m_reader, nullptr);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CAnimationKey, PlxElementDeleter> key(new CAnimationKey());
        io.read(*key, format);
        if (!keys.Append(key.release()))
            throw std::runtime_error("No memory availiable");
    }
}

} // namespace AvZur
