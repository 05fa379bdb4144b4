// Yields the node of a son container element that is the node itself.
#pragma once

template <class Iterator, class Node> class CqvEIdentityAccessor {
public:
    template <class It> static Node Get(const It& element) { return *element; }
};
