// A light node: a node naming its light resource by palette id.
#pragma once

#include "converters/w3d/scene/NodeInterface.h"

// Ties a placed node to a light resource through an id, with calls to reach the resource itself
// and to pass the light to a device slot given by index.
class LightResourceInterface;

inline constexpr IFXGUID IID_LightInterface = {
    0x4517C9F4, 0xB31E, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

class LightInterface : public NodeInterface {
public:
    virtual IFXRESULT GetLightResource(LightResourceInterface** resource) = 0;
    virtual IFXRESULT GetLightResourceId(std::uint32_t* id) = 0;
    virtual IFXRESULT SetLightResourceId(std::uint32_t id) = 0;
    // The device is untyped, so the compiler cannot catch a wrong pointer.
    virtual IFXRESULT EnableOnDevice(void* device, std::uint32_t index) = 0;
    virtual IFXRESULT ApplyToDevice(void* device, std::uint32_t index) = 0;

protected:
    ~LightInterface() = default;
};
