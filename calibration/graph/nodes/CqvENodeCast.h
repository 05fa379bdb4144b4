// A cast across the bases of a graph node with its usual exact type tried
// first: the casts made for every node of every problem cost a walk of the
// class hierarchy each, the type comparison next to nothing. Any other type
// gets the dynamic_cast, so the answer is the same.
#pragma once

#include <type_traits>
#include <typeinfo>

template <class Usual, class Wanted, class Node> Wanted* CastExpecting(Node* node) {
    using UsualPointer = std::conditional_t<std::is_const_v<Node>, const Usual*, Usual*>;
    if (node && typeid(*node) == typeid(Usual))
        return static_cast<UsualPointer>(node);
    return dynamic_cast<Wanted*>(node);
}
