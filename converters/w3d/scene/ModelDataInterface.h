// The geometry a model resource holds: compiled meshes at every resolution,
// their update set, styles and bounds.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

// Gathers what belongs to one piece of compiled geometry behind a single interface: meshes, update
// set, neighbour data, modifier, styles, bounds and change flags. Results come back through out
// parameters with an IFXRESULT, except the encoding and change flags, which are returned directly
// and so cannot report failure. The mesh set and update set pass to this object when set, so a
// caller must not delete them afterwards.
class CIFXCompiledUpdateSet;
class CIFXMeshSet;
class CIFXNeighbourData;
class ModifierInterface;
class PaletteInterface;
class SceneGraphInterface;
class StyleInterface;

inline constexpr IFXGUID IID_ModelDataInterface = {
    0xFC01DA02, 0x0C4A, 0x11D4, {0x84, 0x79, 0x00, 0xA0, 0xC9, 0x39, 0xB1, 0x04}};

class ModelDataInterface : public BaseInterface {
public:
    virtual IFXRESULT GetMeshSet(CIFXMeshSet** out) = 0;
    // Takes ownership of the set.
    virtual IFXRESULT SetMeshSet(CIFXMeshSet* meshSet, SceneGraphInterface* sceneContext) = 0;
    virtual IFXRESULT GetUpdateSet(CIFXCompiledUpdateSet** out) = 0;
    // Takes ownership of the set.
    virtual IFXRESULT SetUpdateSet(CIFXCompiledUpdateSet* updateSet) = 0;
    // Has no matching setter in this interface, unlike the mesh set and the update set.
    virtual IFXRESULT GetNeighbourData(CIFXNeighbourData** out) = 0;
    virtual IFXRESULT SetModifier(ModifierInterface* modifier) = 0;
    virtual IFXRESULT GetModifier(ModifierInterface** out) = 0;
    virtual IFXRESULT GetStyleAt(std::uint32_t id, StyleInterface** out) = 0;
    virtual IFXRESULT GetStylePalette(PaletteInterface** out) = 0;
    virtual IFXRESULT SetStylePalette(PaletteInterface* palette) = 0;
    virtual IFXRESULT InvalidateBounds() = 0;
    // Needs room for four floats, as SetBounds takes a centre of three and a radius.
    virtual IFXRESULT GetBounds(float* sphere) = 0;
    virtual IFXRESULT SetBounds(float x, float y, float z, float radius) = 0;
    virtual IFXRESULT SetAutoBounds(std::uint32_t flag) = 0;
    virtual std::uint32_t GetEncodingFlag() = 0;
    virtual void SetEncodingFlag(std::uint32_t flag) = 0;
    virtual IFXRESULT ComputeVolumes() = 0;
    virtual IFXRESULT GetVolumes(const float** out) = 0;
    virtual std::uint32_t GetChangeFlags() = 0;
    virtual void SetChangeFlags(std::uint32_t flags) = 0;
    // Lets a caller report one more flag without first reading the word and merging it: 1 already
    // present and 2 added is meant to leave 3.
    virtual void AddChangeFlags(std::uint32_t flags) = 0;

protected:
    ~ModelDataInterface() = default;
};
