// A block reader as the manager's will be: each section of a container goes
// through a buffered reader and the token reader into the manager's
// databases, and the element gets a block of the same kind. A kind met twice
// is refused, since each block writes the whole database again.
#pragma once

#include <stdexcept>
#include <string>

#include "zur/files/CDBIO.h"
#include "zur/streams/CPlxBufferedReader.h"
#include "zur/streams/CPlxCDataStream.h"
#include "zur/streams/CPlxDataBlockReader.h"
#include "zur/files/CPlxLightsDataBlock.h"
#include "zur/files/CPlxMaterialsDataBlock.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/files/CPlxOptionsDataBlock.h"
#include "zur/files/CPlxPointsDataBlock.h"
#include "zur/files/CPlxPolygonsDataBlock.h"
#include "zur/streams/CPlxTokenReader.h"
#include "zur/xml/CPlxXmlElement.h"

namespace AvZur {

class CZurBlockReader final : public CPlxDataBlockReader {
public:
    explicit CZurBlockReader(CPlxMgr& manager) : m_manager(manager) {}

    bool ReadBlock(CPlxXmlElement& element, CPlxCDataStream& stream) override
    {
        const std::string name = element.GetName();
        const char* kinds[] = {"Materials", "Points", "Polygons", "Lights", "Options"};
        int kind = 0;
        while (kind < 5 && name != kinds[kind])
            ++kind;
        if (kind == 5)
            throw std::runtime_error("CData block unknow");
        if (m_seen & (1 << kind))
            throw std::runtime_error("CData block repeated");
        m_seen |= 1 << kind;
        CPlxBufferedReader buffered(&stream);
        CPlxTokenReader reader(&m_manager, &buffered);
        CDBIO io(&m_manager, 4, &reader, nullptr);
        CPlxDataBlock* block = nullptr;
        switch (kind) {
        case 0:
            io.readMaterials();
            block = new CPlxMaterialsDataBlock(&m_manager);
            break;
        case 1:
            io.readPoints();
            block = new CPlxPointsDataBlock(&m_manager);
            break;
        case 2:
            io.readPolygons();
            block = new CPlxPolygonsDataBlock(&m_manager);
            break;
        case 3:
            io.readLights();
            block = new CPlxLightsDataBlock(&m_manager);
            break;
        default:
            block = new CPlxOptionsDataBlock(&m_manager);
            break;
        }
        try {
            element.NewBlockData(block);
        } catch (...) {
            block->Release();
            throw;
        }
        return true;
    }

private:
    CPlxMgr& m_manager;
    int m_seen = 0;
};

} // namespace AvZur
