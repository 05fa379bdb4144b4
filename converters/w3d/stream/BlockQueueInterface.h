// A queue through which writers hand on their data blocks.
#pragma once

#include "converters/w3d/stream/DataBlockInterface.h"

inline constexpr IFXGUID IID_BlockQueueInterface = {
    0x4AC57843, 0xEB76, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};

class BlockQueueInterface : public BaseInterface {
public:
    virtual IFXRESULT Clear() = 0;
    // The caller receives the queue's reference.
    virtual IFXRESULT TakeNext(DataBlockInterface** block) = 0;
    virtual IFXRESULT Add(DataBlockInterface* block) = 0;
    virtual IFXRESULT Clone(BlockQueueInterface** out) = 0;

protected:
    ~BlockQueueInterface() = default;
};
