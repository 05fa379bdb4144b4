/*
 * Links and unlinks list nodes and recycles them through one free store that all lists share. A
 * list attaches to the pool when it is constructed and detaches when it is destroyed, so the first
 * list creates the pool and the last one frees it. Every insertion ends in Link, which takes a
 * node, and every removal gives the node back for whichever list asks next.
 */
#include "converters/w3d/base/IFXList.h"

#include <new>
#include <vector>

namespace {

struct Pool {
    std::vector<IFXListNode*> free;
};

Pool* g_pool = nullptr;
int g_lists = 0;

} // namespace

void IFXListNodePool::Attach() {
    if (g_lists++ == 0)
        g_pool = new Pool();
}

void IFXListNodePool::Detach() {
    if (--g_lists == 0) {
        for (IFXListNode* node : g_pool->free)
            delete node;
        delete g_pool;
        g_pool = nullptr;
    }
}

IFXListNode* IFXListNodePool::Take() {
    if (!g_pool->free.empty()) {
        IFXListNode* node = g_pool->free.back();
        g_pool->free.pop_back();
        *node = IFXListNode();
        return node;
    }
    return new (std::nothrow) IFXListNode();
}

// A node the vector has no memory to store is deleted instead, so giving back does not fail.
void IFXListNodePool::Give(IFXListNode* node) {
    try {
        g_pool->free.push_back(node);
    } catch (const std::bad_alloc&) {
        delete node;
    }
}

int IFXListNodePool::GetListCount() {
    return g_lists;
}

bool IFXListNodePool::Exists() {
    return g_pool != nullptr;
}

IFXListBase::IFXListBase(bool owning) : m_owning(owning) {
    IFXListNodePool::Attach();
}

IFXListBase::~IFXListBase() {
    // The derived list has emptied itself; only the nodes are left to give back.
    while (m_head) {
        IFXListNode* next = m_head->next;
        IFXListNodePool::Give(m_head);
        m_head = next;
    }
    // Detaching comes last: it may delete the pool, and the loop above still gives nodes to it.
    IFXListNodePool::Detach();
}

// A null neighbour means that end of the list, so m_head or m_tail is updated in its place.
IFXListNode* IFXListBase::Link(IFXListNode* previous, IFXListNode* next, void* element) {
    IFXListNode* node = IFXListNodePool::Take();
    if (!node)
        return nullptr;
    node->element = element;
    node->previous = previous;
    node->next = next;
    (previous ? previous->next : m_head) = node;
    (next ? next->previous : m_tail) = node;
    ++m_count;
    return node;
}

IFXListNode* IFXListBase::InsertBeforeNode(IFXListNode* where, void* element) {
    return where ? Link(where->previous, where, element) : Link(m_tail, nullptr, element);
}

IFXListNode* IFXListBase::InsertAfterNode(IFXListNode* where, void* element) {
    return where ? Link(where, where->next, element) : Link(nullptr, m_head, element);
}

void IFXListBase::RemoveNode(IFXListNode* node) {
    if (!node)
        return;
    (node->previous ? node->previous->next : m_head) = node->next;
    (node->next ? node->next->previous : m_tail) = node->previous;
    --m_count;
    // Read before Give, which may delete the node or hand it on for reuse.
    void* element = node->element;
    IFXListNodePool::Give(node);
    if (m_owning)
        DeleteElement(element);
}

void IFXListBase::Clear() {
    while (m_head)
        RemoveNode(m_head);
}
