// A small owned array of floats, as the float lists of the databases read.
#pragma once

#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxFloatArray final {
public:
    // count values of 0; no storage for a count below 1.
    explicit CPlxFloatArray(int count = 0);
    CPlxFloatArray(const CPlxFloatArray& other);
    CPlxFloatArray& operator=(const CPlxFloatArray& other);
    ~CPlxFloatArray();

    virtual int getCount();
    // Keeps the first values; new ones are 0.
    virtual void resize(int count);
    // 0 outside 0 to count - 1.
    virtual float get(int index);
    // Nothing outside 0 to count - 1.
    virtual void set(int index, float value);
    // Destroys and frees an array made with new.
    virtual void destroy();
    AVZUR_RESERVED_SLOTS

private:
    int m_count = 0;
    float* m_data = nullptr;
};

} // namespace AvZur
