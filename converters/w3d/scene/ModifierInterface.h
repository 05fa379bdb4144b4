// An element of a model's modifier chain; the model resource is the first.
#pragma once

#include "converters/w3d/core/SceneElementInterface.h"

class ModelDataInterface;

inline constexpr IFXGUID IID_ModifierInterface = {
    0x30A93241, 0x0B87, 0x11D4, {0x84, 0x79, 0x00, 0xA0, 0xC9, 0x39, 0xB1, 0x04}};

class ModifierInterface : public SceneElementInterface {
public:
    virtual IFXRESULT AppendModifier(ModifierInterface* modifier) = 0;
    // With one reference, or null.
    virtual ModifierInterface* GetNextModifier() = 0;
    virtual IFXRESULT SetNextModifier(ModifierInterface* modifier) = 0;
    virtual std::uint32_t GetResourceWord() = 0;
    virtual void SetResourceWord(std::uint32_t word) = 0;
    virtual IFXRESULT GetSceneGraph(SceneGraphInterface** out) = 0;
    // With one reference, or null.
    virtual ModelDataInterface* GetModelData() = 0;
    virtual IFXRESULT SetModelDataAndBuild(ModelDataInterface* data) = 0;
    virtual IFXRESULT Evaluate(void* request) = 0;
    virtual IFXRESULT ChooseResolution(void* view) = 0;
    virtual std::int32_t GetChainWord() = 0;
    virtual void SetChainWord(std::int32_t word) = 0;
    virtual std::uint32_t GetBaseWord() = 0;

protected:
    ~ModifierInterface() = default;
};
