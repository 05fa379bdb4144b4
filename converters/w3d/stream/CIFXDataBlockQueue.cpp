/*
 * Blocks are appended to a vector and taken by advancing m_read, so taking one moves no other. Add
 * takes a reference, TakeNext hands that same reference to the caller, and Clear releases those
 * still waiting. When the last block leaves, the storage is freed and the index restarts at zero.
 * A clone has its own list and index but shares the blocks themselves.
 */
#include "converters/w3d/stream/CIFXDataBlockQueue.h"

#include <new>

IFXRESULT CIFXDataBlockQueue::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_BlockQueueInterface, static_cast<BlockQueueInterface*>(this)},
                               {&IID_BaseInterface, static_cast<BlockQueueInterface*>(this)}});
}

IFXRESULT CIFXDataBlockQueue::Clear() {
    for (std::size_t i = m_read; i < m_items.size(); ++i)
        IFXRelease(m_items[i]);
    m_items.clear();
    m_items.shrink_to_fit();
    m_read = 0;
    return IFX_OK;
}

IFXRESULT CIFXDataBlockQueue::Add(DataBlockInterface* block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    try {
        // Room for 10 at first, then 100 more at a time.
        if (m_items.size() == m_items.capacity())
            m_items.reserve(m_items.empty() ? 10 : m_items.capacity() + 100);
        m_items.push_back(block);
    } catch (const std::bad_alloc&) {
        return IFX_E_OUT_OF_MEMORY;
    }
    // Retained only after the slot exists, so running out of memory leaves the block's count
    // unchanged.
    block->Retain();
    return IFX_OK;
}

IFXRESULT CIFXDataBlockQueue::TakeNext(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    if (m_read >= m_items.size()) {
        *block = nullptr;
        return IFX_E_QUEUE_EMPTY;
    }
    *block = m_items[m_read];
    // The slot is nulled because its reference went to the caller.
    m_items[m_read++] = nullptr;
    if (m_read == m_items.size()) {
        // With m_read at the end, Clear finds nothing to release and just resets the list.
        Clear();
        return IFX_W_LAST_BLOCK;
    }
    return IFX_OK;
}

IFXRESULT CIFXDataBlockQueue::Clone(BlockQueueInterface** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    CIFXDataBlockQueue* copy = new (std::nothrow) CIFXDataBlockQueue();
    if (!copy)
        return IFX_E_OUT_OF_MEMORY;
    // This reference is the one the caller receives; on a failed copy, releasing it discards the
    // new queue.
    copy->Retain();
    try {
        copy->m_items = m_items;
    } catch (const std::bad_alloc&) {
        copy->Release();
        return IFX_E_OUT_OF_MEMORY;
    }
    // The null slots were copied too, so the same index fits. After 25 adds and one take, the copy
    // has 25 slots, starts at 1 and retains 24 blocks.
    copy->m_read = m_read;
    for (std::size_t i = m_read; i < copy->m_items.size(); ++i)
        copy->m_items[i]->Retain();
    *out = copy;
    return IFX_OK;
}
