// The one entry into the writer: a component made by its class id and handed
// out through the interface asked for.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

IFXRESULT IFXCreateComponent(const IFXGUID& classId, const IFXGUID& interfaceId, void** out);

// Typed form: IFXCreateComponent(CID_x, IID_y, &pointer).
template <class T> IFXRESULT IFXCreateComponent(const IFXGUID& classId, const IFXGUID& interfaceId, T** out) {
    return IFXCreateComponent(classId, interfaceId, reinterpret_cast<void**>(out));
}
