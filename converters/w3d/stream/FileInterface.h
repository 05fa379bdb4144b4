// Opening and closing the output file of a write buffer.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_FileInterface = {
    0x4AC57844, 0xEB76, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};

class FileInterface : public BaseInterface {
public:
    virtual IFXRESULT OpenFile(const char* path) = 0;
    virtual IFXRESULT CloseFile() = 0;

protected:
    ~FileInterface() = default;
};
