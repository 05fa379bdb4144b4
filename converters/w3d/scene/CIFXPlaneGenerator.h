// The default entry of the model palette. It keeps what the scene graph hands
// it (switch, style name and style) and nothing else: it is never written.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/ModelGeneratorInterface.h"
#include "converters/w3d/resources/StyleInterface.h"

// A single object plays the generator, its switch, the generated resource and the shader list
// holder, so a caller who walks from one to the next stays on this object and only gathers
// references.
class CIFXPlaneGenerator : public IFXComponentT<IFXSceneElementT<ModelGeneratorInterface>,
                                                GeneratorSwitchInterface, GeneratedResourceInterface> {
public:
    // GeneratedResourceInterface is not among the answers here; that face is reached through
    // GetModelResource or GetShaderList.
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        auto* element = static_cast<ModelGeneratorInterface*>(this);
        return IFXAnswerInterface(
            id, out,
            {{&IID_ModelGeneratorInterface, element},
             {&IID_SceneElementInterface, element},
             {&IID_BaseInterface, element},
             {&IID_GeneratorSwitchInterface, static_cast<GeneratorSwitchInterface*>(this)}});
    }
    IFXRESULT GetModelResource(GeneratedResourceInterface** resource) override { return Hand(resource); }
    IFXRESULT GetShaderList(GeneratedResourceInterface** holder) override { return Hand(holder); }
    IFXRESULT SetStyleName(const char* name) override {
        return name ? m_styleName.Assign(name) : IFX_E_INVALID_POINTER;
    }
    IFXRESULT SetStyle(StyleInterface* style) override {
        if (!style)
            return IFX_E_INVALID_POINTER;
        // The new style is retained before the old one is released, so setting the style already
        // held cannot drop its last reference.
        style->Retain();
        IFXRelease(m_style);
        m_style = style;
        return IFX_OK;
    }
    IFXRESULT SetGeneratorSwitch(std::uint32_t value) override {
        m_switch = value;
        return IFX_OK;
    }

protected:
    ~CIFXPlaneGenerator() override { IFXRelease(m_style); }

private:
    // Both getters end here and hand out this object with one added reference, which the caller
    // has to release. A null out pointer changes no count.
    IFXRESULT Hand(GeneratedResourceInterface** out) {
        if (!out)
            return IFX_E_INVALID_POINTER;
        *out = this;
        Retain();
        return IFX_OK;
    }

    std::uint32_t m_switch = 1;
    IFXString m_styleName;
    // Owned reference, null until SetStyle succeeds and released by the destructor.
    StyleInterface* m_style = nullptr;
};
