// A model node: names its model resource by palette id and its style by name
// and id, rebinding the style when the resource changes.
#pragma once

#include "converters/w3d/scene/CIFXNode.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/ModelInterface.h"

class ModelResourceInterface;

class CIFXModel : public IFXComponentT<CIFXNode<ModelInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override;
    IFXRESULT TakeStamp() override;
    void SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) override;

    std::uint32_t GetModelWord() override { return m_modelWord; }
    void SetModelWord(std::uint32_t word) override { m_modelWord = word; }
    IFXRESULT GetShaderId(std::uint32_t* out) override;
    IFXRESULT SetShaderId(std::uint32_t id) override;
    IFXRESULT GetResourceId(std::uint32_t* out) override;
    IFXRESULT SetResourceId(std::uint32_t id) override;
    IFXRESULT GetStyleId(std::uint32_t* out) override;
    IFXRESULT SetStyleId(std::uint32_t id) override;
    IFXRESULT GetStyleName(IFXString* out) override;
    IFXRESULT SetStyleName(const IFXString* name) override;
    std::uint32_t GetResourceChanged() override { return m_resourceChanged; }
    void SetResourceChanged(std::uint32_t flag) override { m_resourceChanged = flag; }
    std::uint32_t GetWord1() override { return m_word1; }
    void SetWord1(std::uint32_t value) override { m_word1 = value; }
    std::uint32_t GetWord2() override { return m_word2; }
    void SetWord2(std::uint32_t value) override { m_word2 = value; }
    std::uint32_t GetWord3() override { return m_word3; }
    void SetWord3(std::uint32_t value) override { m_word3 = value; }
    std::uint32_t GetNodeMode() override { return m_nodeMode; }
    void SetNodeMode(std::uint32_t mode) override { m_nodeMode = mode; }
    std::uint32_t GetWord63() override { return m_word63; }
    IFXRESULT UpdateBoundsFromResource() override;
    IFXRESULT GetBoundingSphere(float* sphere) override;

protected:
    ~CIFXModel() override { DestroyNode(); }

private:
    // The resource at a palette id with one reference, or null.
    ModelResourceInterface* ResourceAt(std::uint32_t id);
    // Finds or makes the style named by the style name in the new resource;
    // failures leave no style.
    void Rebind(std::uint32_t oldId, std::uint32_t newId);

    std::uint32_t m_resourceId = IFX_NO_ID;
    std::uint32_t m_styleId = IFX_NO_ID;
    IFXString m_styleName;
    std::uint32_t m_shaderId = 0;
    std::uint32_t m_nodeMode = 1;
    float m_sphere[4] = {0, 0, 0, 1.0f};
    std::uint32_t m_word1 = 1, m_word2 = 0xFFFF, m_word3 = 0xFFFF, m_word63 = 63, m_modelWord = 0;
    std::uint32_t m_resourceChanged = 0;
};
