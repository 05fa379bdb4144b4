// An object that hands out its own data blocks one by one.
#pragma once

#include "converters/w3d/stream/DataBlockInterface.h"

class CoreServicesInterface;

inline constexpr IFXGUID IID_BlockEncoderInterface = {
    0x4AC57846, 0xEB76, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};
inline constexpr IFXGUID IID_CoreServicesUser = {
    0x4AC57845, 0xEB76, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};

class BlockEncoderInterface : public BaseInterface {
public:
    virtual IFXRESULT Encode() = 0;
    // The queue's end codes come with the last block and when none is left.
    virtual IFXRESULT NextBlock(DataBlockInterface** block) = 0;
    virtual IFXRESULT GetEncoderConstant(std::uint32_t* value) = 0;

protected:
    ~BlockEncoderInterface() = default;
};

// A component that needs the core services and can take blocks back in.
class CoreServicesUser : public BaseInterface {
public:
    virtual IFXRESULT Initialize(CoreServicesInterface* coreServices) = 0;
    virtual IFXRESULT AddBlock(DataBlockInterface* block) = 0;

protected:
    ~CoreServicesUser() = default;
};
