/*
 * Blocks go into one list sorted by priority, with a marker node ahead of the blocks of each
 * priority. Add uses a map from priority to run to find the insertion point, and TakeNext pops
 * from the front, turning a marker into a block whose data is the priority as 32 bits. Filling
 * comes first: once TakeNext has met a non-empty queue, Add refuses. The queue owns one reference
 * per stored block, which TakeNext passes to its caller and Clear gives back.
 */
#include "converters/w3d/stream/CIFXBlockPriorityQueue.h"

#include "converters/w3d/stream/BitStreamInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"

#include <new>

IFXRESULT CIFXBlockPriorityQueue::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_BlockQueueInterface, static_cast<BlockQueueInterface*>(this)},
                               {&IID_BaseInterface, static_cast<BlockQueueInterface*>(this)}});
}

IFXRESULT CIFXBlockPriorityQueue::Clear() {
    for (Node& node : m_nodes)
        IFXRelease(node.block);
    m_nodes.clear();
    m_runs.clear();
    return IFX_OK;
}

IFXRESULT CIFXBlockPriorityQueue::Add(DataBlockInterface* block) {
    if (m_started)
        return IFX_E_UNDEFINED;
    if (!block)
        return IFX_E_INVALID_POINTER;
    const std::uint32_t priority = block->GetPriority();
    try {
        // This finds the first run whose priority is not lower. With 100 and 300 queued, adding
        // 200 lands on the run of 300, so the new marker goes before the marker of 300.
        auto run = m_runs.lower_bound(priority);
        if (run == m_runs.end() || run->first != priority) {
            // A new priority's node goes before the next higher one's.
            const auto before = run == m_runs.end() ? m_nodes.end() : run->second.head;
            const auto head = m_nodes.insert(before, Node{priority, nullptr});
            // If the map cannot take the run, the marker is removed again, so no marker stays in
            // the list without a run pointing at it.
            try {
                run = m_runs.emplace_hint(run, priority, Run{head, head});
            } catch (const std::bad_alloc&) {
                m_nodes.erase(head);
                throw;
            }
        }
        // After the priority's last entry.
        run->second.last = m_nodes.insert(std::next(run->second.last), Node{priority, block});
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    // The reference is taken last, so an Add that fails leaves the block's count as it was.
    block->Retain();
    return IFX_OK;
}

IFXRESULT CIFXBlockPriorityQueue::TakeNext(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    if (m_nodes.empty()) {
        *block = nullptr;
        return IFX_E_QUEUE_EMPTY;
    }
    // From here on Add must refuse: pop_front below destroys nodes that the iterators in m_runs
    // may still point at.
    m_started = true;
    const Node node = m_nodes.front();
    if (node.block) {
        *block = node.block;
    } else {
        // A marker is turned into a block only when it reaches the front. Blocks of priority 256
        // and 300 thus come out as four: change to 256, block, change to 300, block.
        BitStreamInterface* stream = nullptr;
        IFXRESULT r = IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &stream);
        if (IFXSUCCESS(r))
            r = stream->PutU32(node.priority);
        DataBlockInterface* change = nullptr;
        if (IFXSUCCESS(r))
            r = stream->TakeDataBlock(&change);
        IFXRelease(stream);
        // The marker is still at the front after a failure, so the next call tries the same one
        // again.
        if (IFXFAILURE(r))
            return r;
        change->SetBlockType(kPriorityChangeBlock);
        *block = change;
    }
    // Popping does not release the block, since its reference now belongs to the caller.
    m_nodes.pop_front();
    // The warning comes together with a valid block; only the call after it reports an empty
    // queue.
    return m_nodes.empty() ? IFX_W_LAST_BLOCK : IFX_OK;
}
