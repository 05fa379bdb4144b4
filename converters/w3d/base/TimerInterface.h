// Millisecond timers numbered 0 to 127.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

// Differs from IID_PropertyInterface only in the last digit of data1, so Word(0) alone tells the
// two apart when ids are compared.
inline constexpr IFXGUID IID_TimerInterface = {
    0xDEC1B7A2, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};

class TimerInterface : public BaseInterface {
public:
    virtual IFXRESULT StartTimer(std::uint32_t timer) = 0;
    virtual IFXRESULT StopTimer(std::uint32_t timer) = 0;
    virtual IFXRESULT GetElapsed(std::uint32_t timer, std::uint32_t* milliseconds) = 0;

protected:
    ~TimerInterface() = default;
};
