// Blocks kept in ascending priority, each priority's blocks in the order they
// came; draining it puts a priority-change block before each priority's run.
#pragma once

#include "converters/w3d/BlockQueueInterface.h"
#include "converters/w3d/IFXComponent.h"

#include <list>

class CIFXBlockPriorityQueue : public IFXComponentT<BlockQueueInterface> {
public:
    static constexpr std::uint32_t kPriorityChangeBlock = 0xFFFFFF01u;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Clear() override;
    IFXRESULT TakeNext(DataBlockInterface** block) override;
    IFXRESULT Add(DataBlockInterface* block) override;
    IFXRESULT Clone(BlockQueueInterface**) override { return IFX_E_UNSUPPORTED; }

protected:
    ~CIFXBlockPriorityQueue() override { Clear(); }

private:
    // A priority node (block null) or an entry holding a counted block.
    struct Node {
        std::uint32_t priority;
        DataBlockInterface* block;
    };

    std::list<Node> m_nodes;
    bool m_started = false;
};
