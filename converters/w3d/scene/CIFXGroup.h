// A group node: the node base alone; "World" is one.
#pragma once

#include "converters/w3d/scene/CIFXNode.h"

class CIFXGroup : public IFXComponentT<CIFXNode<NodeInterface>> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        auto* face = static_cast<NodeInterface*>(this);
        return IFXAnswerInterface(
            id, out,
            {{&IID_NodeInterface, face}, {&IID_SceneElementInterface, face}, {&IID_BaseInterface, face}});
    }

protected:
    ~CIFXGroup() override { DestroyNode(); }
};
