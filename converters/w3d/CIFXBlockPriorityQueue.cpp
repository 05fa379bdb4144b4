/*
 * Holds the queue as one flat list in which a bare node with a null block opens each priority and
 * that priority's entries follow it. Add files a block and takes a reference on it, and TakeNext
 * pops from the front, turning a bare node into a newly made block. The first TakeNext on a
 * non-empty queue closes it to Add, so blocks have to be filed before draining begins.
 */
#include "converters/w3d/CIFXBlockPriorityQueue.h"

#include "converters/w3d/BitStreamInterface.h"
#include "converters/w3d/IFXClassIds.h"
#include "converters/w3d/IFXCreateComponent.h"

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
    return IFX_OK;
}

IFXRESULT CIFXBlockPriorityQueue::Add(DataBlockInterface* block) {
    if (m_started)
        return IFX_E_UNDEFINED;
    if (!block)
        return IFX_E_INVALID_POINTER;
    const std::uint32_t priority = block->GetPriority();
    try {
        auto it = m_nodes.begin();
        // Stops at the first bare node whose priority is not lower. Adding 5 to runs 3 and 7 stops
        // at the bare 7, so a bare 5 and then the block go in before it.
        while (it != m_nodes.end() && (it->block || it->priority < priority))
            ++it;
        if (it == m_nodes.end() || it->priority != priority)
            it = m_nodes.insert(it, Node{priority, nullptr});
        // After the priority's last entry.
        ++it;
        while (it != m_nodes.end() && it->block)
            ++it;
        m_nodes.insert(it, Node{priority, block});
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    // Counted only once the list holds it, so a failed insert leaves the caller's count untouched.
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
    m_started = true;
    const Node node = m_nodes.front();
    // The queue's own reference passes to the caller, hence no Retain here and no release at the
    // pop.
    if (node.block) {
        *block = node.block;
    } else {
        BitStreamInterface* stream = nullptr;
        IFXRESULT r = IFXCreateComponent(CID_CIFXBitStream, IID_BitStreamInterface, &stream);
        if (IFXSUCCESS(r))
            r = stream->PutU32(node.priority);
        DataBlockInterface* change = nullptr;
        if (IFXSUCCESS(r))
            r = stream->TakeDataBlock(&change);
        IFXRelease(stream);
        // Leaves before the pop, so the priority node stays in front for another call.
        if (IFXFAILURE(r))
            return r;
        change->SetBlockType(kPriorityChangeBlock);
        *block = change;
    }
    m_nodes.pop_front();
    return m_nodes.empty() ? IFX_W_LAST_BLOCK : IFX_OK;
}
