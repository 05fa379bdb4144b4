// A first-in first-out list of data blocks.
#pragma once

#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/base/IFXComponent.h"

#include <vector>

class CIFXDataBlockQueue : public IFXComponentT<BlockQueueInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Clear() override;
    IFXRESULT TakeNext(DataBlockInterface** block) override;
    IFXRESULT Add(DataBlockInterface* block) override;
    IFXRESULT Clone(BlockQueueInterface** out) override;

protected:
    ~CIFXDataBlockQueue() override { Clear(); }

private:
    // Slots before the read index were handed out and are null.
    std::vector<DataBlockInterface*> m_items;
    std::size_t m_read = 0;
};
