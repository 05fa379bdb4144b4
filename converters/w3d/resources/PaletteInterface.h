// A numbered table of named entries, each holding one component.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

class IFXString;

inline constexpr IFXGUID IID_PaletteInterface = {
    0xD12EC0A1, 0xADD7, 0x11D3, {0xA0, 0xE9, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

// The id is the key that ties the calls together: Add and Find give it, and the calls for names,
// components and removal take it. Compact can renumber entries, so ids stored elsewhere have to be
// carried over through the map it returns.
class PaletteInterface : public BaseInterface {
public:
    virtual IFXRESULT Setup(std::uint32_t capacity, std::uint32_t growthStep) = 0;
    virtual IFXRESULT Add(const IFXString* name, std::uint32_t* id) = 0;
    virtual IFXRESULT AddText(const char* name, std::uint32_t* id) = 0;
    virtual IFXRESULT Find(const IFXString* name, std::uint32_t* id) = 0;
    virtual IFXRESULT FindText(const char* name, std::uint32_t* id) = 0;
    virtual IFXRESULT FindResource(BaseInterface* component, std::uint32_t* id) = 0;
    virtual IFXRESULT GetName(std::uint32_t id, IFXString* name) = 0;
    virtual IFXRESULT GetNameText(std::uint32_t id, char* buffer, std::uint32_t* length) = 0;
    virtual IFXRESULT GetCount(std::uint32_t* count) = 0;
    virtual IFXRESULT RemoveByName(const IFXString* name) = 0;
    virtual IFXRESULT RemoveByNameText(const char* name) = 0;
    virtual IFXRESULT Remove(std::uint32_t id) = 0;
    // The out pointer is untyped, so the compiler cannot check it against interfaceId; the caller
    // must pass the address of a pointer of exactly the type that the id stands for.
    virtual IFXRESULT GetResourceInterface(std::uint32_t id, const IFXGUID& interfaceId, void** out) = 0;
    virtual IFXRESULT GetResource(std::uint32_t id, BaseInterface** component) = 0;
    virtual IFXRESULT SetResource(std::uint32_t id, BaseInterface* component) = 0;
    // The map of old ids to new ids is the caller's to free (delete[]).
    virtual IFXRESULT Compact(std::uint32_t** idMap) = 0;
    // The default entry gets its name and its component in separate calls. The author geometry
    // compiler sets the name first and then the component.
    virtual IFXRESULT SetDefaultName(const IFXString* name) = 0;
    virtual IFXRESULT SetDefaultNameText(const char* name, std::uint32_t* id) = 0;
    virtual IFXRESULT SetDefaultResource(BaseInterface* component) = 0;
    virtual IFXRESULT RemoveDefault() = 0;
    virtual IFXRESULT First(std::uint32_t* id) = 0;
    virtual IFXRESULT Last(std::uint32_t* id) = 0;
    // The one parameter serves as both input and output: it holds the id to step from and receives
    // the id reached, so start it with First or Last and check the result before using it.
    virtual IFXRESULT Next(std::uint32_t* id) = 0;
    virtual IFXRESULT Previous(std::uint32_t* id) = 0;
    virtual IFXRESULT BeginRenaming() = 0;
    virtual IFXRESULT EndRenaming() = 0;
    virtual IFXRESULT IsRenaming(std::uint32_t* renaming) = 0;

protected:
    ~PaletteInterface() = default;
};
