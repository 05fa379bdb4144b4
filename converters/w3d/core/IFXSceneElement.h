// The scene element state that every palette entry's component carries: a back
// pointer to its scene graph (not counted), a change stamp, a write priority and
// a tag. Face is the component's own interface, derived from the element's.
#pragma once

#include "converters/w3d/core/SceneElementInterface.h"
#include "converters/w3d/core/SceneGraphInterface.h"

template <class Face> class IFXSceneElementT : public Face {
public:
    IFXRESULT BindSceneGraph(SceneGraphInterface* sceneGraph) override {
        m_sceneGraph = sceneGraph;
        return IFX_OK;
    }
    IFXRESULT TakeStamp() override {
        if (!m_sceneGraph)
            return IFX_E_NOT_INITIALIZED;
        m_stamp = m_sceneGraph->GetChangeCounter();
        return IFX_OK;
    }
    IFXRESULT HasCurrentStamp(std::uint32_t* current) override {
        if (!m_sceneGraph)
            return IFX_E_NOT_INITIALIZED;
        if (!current)
            return IFX_E_INVALID_POINTER;
        *current = m_stamp == m_sceneGraph->GetChangeCounter() ? 1u : 0u;
        return IFX_OK;
    }
    std::uint32_t GetWritePriority() override { return m_writePriority; }
    void SetWritePriority(std::uint32_t priority, std::uint32_t, std::uint32_t onlyLower) override {
        if (!onlyLower || priority < m_writePriority)
            m_writePriority = priority;
    }
    std::uint32_t GetElementTag() override { return m_elementTag; }
    void SetElementTag(std::uint32_t tag) override { m_elementTag = tag; }

protected:
    SceneGraphInterface* m_sceneGraph = nullptr;
    std::uint32_t m_stamp = 0;
    std::uint32_t m_writePriority = 256;
    std::uint32_t m_elementTag = 0;
};
