// Seven values a modifier keeps for its shaders; nothing reads them back.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/resources/ShaderDataInterface.h"

// Stores seven unsigned numbers, value n in slot n - 1 of one array, and hands them out through
// paired getters and setters. The getters share Get, which refuses a null pointer. The setters for
// values 4 and 7 take any number through Set, while the other five go through SetNonZero and
// refuse zero.
class CIFXShaderData : public IFXComponentT<ShaderDataInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        return IFXAnswerInterface(id, out,
                                  {{&IID_ShaderDataInterface, static_cast<ShaderDataInterface*>(this)},
                                   {&IID_BaseInterface, static_cast<ShaderDataInterface*>(this)}});
    }
    IFXRESULT GetValue1(std::uint32_t* out) override { return Get(0, out); }
    IFXRESULT SetValue1(std::uint32_t value) override { return SetNonZero(0, value); }
    IFXRESULT GetValue2(std::uint32_t* out) override { return Get(1, out); }
    IFXRESULT SetValue2(std::uint32_t value) override { return SetNonZero(1, value); }
    IFXRESULT GetValue3(std::uint32_t* out) override { return Get(2, out); }
    IFXRESULT SetValue3(std::uint32_t value) override { return SetNonZero(2, value); }
    // The fourth getter has no null check of its own; a null pointer is still refused.
    IFXRESULT GetValue4(std::uint32_t* out) override { return Get(3, out); }
    IFXRESULT SetValue4(std::uint32_t value) override { return Set(3, value); }
    IFXRESULT GetValue5(std::uint32_t* out) override { return Get(4, out); }
    IFXRESULT SetValue5(std::uint32_t value) override { return SetNonZero(4, value); }
    IFXRESULT GetValue6(std::uint32_t* out) override { return Get(5, out); }
    IFXRESULT SetValue6(std::uint32_t value) override { return SetNonZero(5, value); }
    IFXRESULT GetValue7(std::uint32_t* out) override { return Get(6, out); }
    IFXRESULT SetValue7(std::uint32_t value) override { return Set(6, value); }

private:
    // The slot is not checked here or in Set; the callers pass constants from 0 to 6.
    IFXRESULT Get(int i, std::uint32_t* out) const {
        if (!out)
            return IFX_E_INVALID_POINTER;
        *out = m_values[i];
        return IFX_OK;
    }
    IFXRESULT Set(int i, std::uint32_t value) {
        m_values[i] = value;
        return IFX_OK;
    }
    // A refused zero leaves the earlier value in place, and the error is IFX_E_INVALID_POINTER
    // although the argument is a number.
    IFXRESULT SetNonZero(int i, std::uint32_t value) { return value ? Set(i, value) : IFX_E_INVALID_POINTER; }

    // All slots start at 0, so a getter can return zero even where its setter refuses it.
    std::uint32_t m_values[7] = {};
};
