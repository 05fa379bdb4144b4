// Reference counting, interface lookup and the common factory of the writer's
// components.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

#include <initializer_list>
#include <new>

// The faces a component answers, in the order it lists them.
struct IFXFace {
    const IFXGUID* id;
    BaseInterface* face;
};

// Looks the id up among the faces: on a match the face goes out with one
// reference added; otherwise the out pointer is nulled.
inline IFXRESULT IFXAnswerInterface(const IFXGUID& id, void** out, std::initializer_list<IFXFace> faces) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    for (const IFXFace& f : faces) {
        if (*f.id == id) {
            *out = f.face;
            f.face->Retain();
            return IFX_OK;
        }
    }
    *out = nullptr;
    return IFX_E_UNSUPPORTED;
}

// One count for the whole object, shared by all its faces: the functions
// here override the base slots of every interface the component derives from.
template <class... Interfaces> class IFXComponentT : public Interfaces... {
public:
    IFXComponentT() = default;
    IFXComponentT(const IFXComponentT&) = delete;
    IFXComponentT& operator=(const IFXComponentT&) = delete;

    std::uint32_t Retain() override { return static_cast<std::uint32_t>(++m_refCount); }
    std::uint32_t Release() override {
        if (--m_refCount <= 0) {
            delete this;
            return 0;
        }
        return static_cast<std::uint32_t>(m_refCount);
    }

protected:
    virtual ~IFXComponentT() = default;

private:
    std::int32_t m_refCount = 0;
};

// The factory of a component with a real object behind it: the caller gets the
// only reference, or nothing when the interface is not answered.
template <class Component> IFXRESULT IFXMakeComponent(const IFXGUID& interfaceId, void** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    Component* object = new (std::nothrow) Component();
    if (!object)
        return IFX_E_OUT_OF_MEMORY;
    object->Retain();
    const IFXRESULT result = object->GetInterface(interfaceId, out);
    object->Release();
    return result;
}

// Releases an interface pointer and clears it.
template <class T> void IFXRelease(T*& p) {
    if (p) {
        p->Release();
        p = nullptr;
    }
}
