// What every element that can live in a palette carries: the back pointer to
// its scene graph, a change stamp and a write priority.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

class SceneGraphInterface;

inline constexpr IFXGUID IID_SceneElementInterface = {
    0xA67DBD21, 0x0622, 0x11D4, {0x89, 0x05, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

class SceneElementInterface : public BaseInterface {
public:
    virtual IFXRESULT BindSceneGraph(SceneGraphInterface* sceneGraph) = 0;
    virtual IFXRESULT TakeStamp() = 0;
    virtual IFXRESULT HasCurrentStamp(std::uint32_t* current) = 0;
    virtual std::uint32_t GetWritePriority() = 0;
    virtual void SetWritePriority(std::uint32_t priority, std::uint32_t recursive,
                                  std::uint32_t onlyLower) = 0;
    virtual std::uint32_t GetElementTag() = 0;
    virtual void SetElementTag(std::uint32_t tag) = 0;

protected:
    ~SceneElementInterface() = default;
};
