// Blocks kept in ascending priority, each priority's blocks in the order they
// came; draining it puts a priority-change block before each priority's run.
#pragma once

#include "converters/w3d/stream/BlockQueueInterface.h"
#include "converters/w3d/base/IFXComponent.h"

#include <list>
#include <map>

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
    // Each priority's node and its last entry, so that adding a block finds its
    // place without walking the queue (a scene of many objects queues many).
    struct Run {
        std::list<Node>::iterator head;
        std::list<Node>::iterator last;
    };
    std::map<std::uint32_t, Run> m_runs;
    bool m_started = false;
};
