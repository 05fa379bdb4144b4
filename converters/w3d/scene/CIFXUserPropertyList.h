// A node's user property text and the pairs parsed from it.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/scene/UserPropertyListInterface.h"

#include <string>
#include <vector>

// The parsed pairs are a snapshot and do not follow m_text by themselves.
class CIFXUserPropertyList : public IFXComponentT<UserPropertyListInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT SetPropertyText(const IFXString* text) override;
    IFXRESULT GetPropertyText(IFXString* text) override;
    IFXRESULT FindPropertyValue(const IFXString* key, IFXString* value) override;
    IFXRESULT ParseProperties() override;
    IFXRESULT GetPropertyCount(std::uint32_t* count) override;
    IFXRESULT GetPropertyKey(std::uint32_t index, IFXString* key) override;
    IFXRESULT GetPropertyValue(std::uint32_t index, IFXString* value) override;

private:
    std::string Text() const;

    IFXString m_text;
    // Number of pairs from the last parse; it may be less than the size of the vectors, whose
    // remaining slots are empty strings.
    std::uint32_t m_count = 0;
    // Entry i here and entry i of m_values form one pair; ParseProperties sizes both together.
    std::vector<std::string> m_keys;
    std::vector<std::string> m_values;
};
