/*
 * Turns one named data block of a container into manager content. The element's name picks a
 * reader: a number scanner for points and polygons, a buffered token reader for the rest. Once the
 * text is read, the element is given a block object that can write the same content again from the
 * manager.
 */
#include "zur/files/CPlxMgrBlockReader.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "zur/files/CDBIO.h"
#include "zur/files/COPTIO.h"
#include "zur/streams/CPlxBufferedReader.h"
#include "zur/streams/CPlxCDataStream.h"
#include "zur/files/CPlxLightsDataBlock.h"
#include "zur/files/CPlxMaterialsDataBlock.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxNumberScanner.h"
#include "zur/files/CPlxOptionsDataBlock.h"
#include "zur/files/CPlxPointsDataBlock.h"
#include "zur/files/CPlxPolygonsDataBlock.h"
#include "zur/streams/CPlxTokenReader.h"
#include "zur/xml/CPlxXmlElement.h"
#include "zur/files/zurBulkReaders.h"

namespace AvZur {

bool CPlxMgrBlockReader::ReadBlock(CPlxXmlElement& element, CPlxCDataStream& stream)
{
    // The order matters: the index found here selects the branches below and the bit in m_seen, so
    // "Polygons" is kind 2 and bit 4.
    static const char* const kinds[] = {"Materials", "Points", "Polygons", "Lights", "Options"};
    int kind = 0;
    while (kind < 5 && std::strcmp(element.GetName(), kinds[kind]) != 0)
        ++kind;
    if (kind == 5)
        throw std::runtime_error("CData block unknow");
    if (m_seen & (1 << kind))
        throw std::runtime_error("CData block repeated");
    // Marked before the text is read, so a kind whose reading fails still counts as met.
    m_seen |= 1 << kind;
    CPlxDataBlock* block = nullptr;
    if (kind == 1 || kind == 2) {
        CPlxNumberScanner scanner(&m_manager, &stream);
        if (kind == 1) {
            ReadPointBlock(scanner);
            block = new (std::nothrow) CPlxPointsDataBlock(&m_manager);
        } else {
            ReadPolygonBlock(scanner);
            block = new (std::nothrow) CPlxPolygonsDataBlock(&m_manager);
        }
    } else {
        CPlxBufferedReader buffered(&stream);
        CPlxTokenReader reader(&m_manager, &buffered);
        if (kind == 4) {
            COPTIO(&reader, nullptr).read(m_manager);
            block = new (std::nothrow) CPlxOptionsDataBlock(&m_manager);
        } else {
            CDBIO io(&m_manager, 4, &reader, nullptr);
            if (kind == 0) {
                io.readMaterials();
                block = new (std::nothrow) CPlxMaterialsDataBlock(&m_manager);
            } else {
                io.readLights();
                block = new (std::nothrow) CPlxLightsDataBlock(&m_manager);
            }
        }
    }
    // A failed allocation leaves block null: the data stays read, the element gets no block and
    // the result is still true.
    if (block) {
        try {
            element.NewBlockData(block);
        } catch (...) {
            // When NewBlockData throws, the block is released here before the failure goes on.
            block->Release();
            throw;
        }
    }
    return true;
}

} // namespace AvZur
