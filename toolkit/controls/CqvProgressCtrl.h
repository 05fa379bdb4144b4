// A progress bar seen by the framework without its window class.
#pragma once

#include <cstdint>

class CqvProgressCtrl {
public:
    virtual ~CqvProgressCtrl();
    // Both bounds are 16-bit, as the native bar takes them.
    virtual void SetRange(std::int16_t lower, std::int16_t upper) = 0;
    virtual void SetPos(int position) = 0;
};
