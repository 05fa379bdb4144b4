// The shared geometry of a model: a palette entry holding one object's
// compiled meshes at every resolution.
#pragma once

#include "converters/w3d/scene/ModifierInterface.h"

class CIFXNeighbourHolder;
class CIFXUpdateSetHolder;
class PaletteInterface;
class StyleInterface;

inline constexpr IFXGUID IID_ModelResourceInterface = {
    0xCA165396, 0xB33D, 0x11D3, {0x94, 0xB1, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

class ModelResourceInterface : public ModifierInterface {
public:
    virtual IFXRESULT GetAutoResolutionMode(std::uint32_t* out) = 0;
    virtual IFXRESULT SetAutoResolutionMode(std::uint32_t mode) = 0;
    virtual IFXRESULT GetAutoResolutionBias(float* out) = 0;
    virtual IFXRESULT SetAutoResolutionBias(float bias) = 0;
    virtual IFXRESULT GetResolutionCount(std::uint32_t* out) = 0;
    virtual IFXRESULT GetResolution(float* out) = 0;
    virtual IFXRESULT SetResolution(float fraction) = 0;
    virtual IFXRESULT GetUpdateSetHolder(CIFXUpdateSetHolder** out) = 0;
    virtual IFXRESULT GetNeighbourHolder(CIFXNeighbourHolder** out) = 0;
    // Takes ownership of both holders (the neighbour holder may be null).
    virtual IFXRESULT SetModelData(ModelDataInterface* data, CIFXUpdateSetHolder* updates,
                                   CIFXNeighbourHolder* neighbours) = 0;
    virtual IFXRESULT GetStylePalette(PaletteInterface** out) = 0;
    virtual IFXRESULT GetStyle(std::uint32_t id, StyleInterface** out) = 0;

protected:
    ~ModelResourceInterface() = default;
};
