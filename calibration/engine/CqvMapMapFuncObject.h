// A function object applied to the entries of a two-level map: first key,
// second key, value. Instances live on their user's stack.
#pragma once

template <class K1, class K2, class V> class CqvMapMapFuncObject {
public:
    virtual int Apply(const K1& first, const K2& second, const V& value) = 0;

protected:
    CqvMapMapFuncObject() = default;
    ~CqvMapMapFuncObject() = default;
};
