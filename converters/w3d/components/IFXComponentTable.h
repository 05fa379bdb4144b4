// The table of every component the writer can make, by class id.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

#include <cstddef>

using IFXFactory = IFXRESULT (*)(const IFXGUID& interfaceId, void** out);

struct IFXComponentRow {
    const char* name;
    const IFXGUID* classId;
    IFXFactory factory;
};

// Rows in table order; a later row with the same class id would win.
const IFXComponentRow* IFXGetComponentTable(std::size_t* count);

// The factory of rows that only make their class ids known.
IFXRESULT IFXStubFactory(const IFXGUID& interfaceId, void** out);
