// The surface interface of a property: its URL, its node interface and the
// factories of the node kinds.
#pragma once

#include "zur/base/zurReserved.h"

namespace AvZur {

class CChessNode;
class CColorNode;
class CMapNode;
class CTCENode;
class CTNode;

class CPlxSurface {
public:
    virtual const char* getURL() = 0;
    virtual void setURL(const char* url) = 0;
    virtual CTCENode* getNode() = 0;
    virtual CTCENode* getNodeForWriting() = 0;
    // A new node whose parent is the property's node interface; the caller
    // owns it until a SetChild takes it.
    virtual CChessNode* newChessNode() = 0;
    virtual CMapNode* newMapNode() = 0;
    virtual CTNode* newTNode() = 0;
    virtual CColorNode* newColorNode() = 0;
    AVZUR_RESERVED_SLOTS

protected:
    ~CPlxSurface() = default;
};

} // namespace AvZur
