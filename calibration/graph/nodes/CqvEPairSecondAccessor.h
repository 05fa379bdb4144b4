// Yields the node of a (key, node) element of a son map.
#pragma once

template <class Iterator, class Node> class CqvEPairSecondAccessor {
public:
    template <class It> static Node Get(const It& element) { return element->second; }
};
