// A drawing read from DXF: its version, its blocks in file order and the
// entities of model space.
#pragma once

#include "platform/dwg/CpfDxfEntity.h"

#include <string>
#include <vector>

struct CpfDxfBlock {
    std::string name;
    std::vector<CpfDxfEntity> entities;
};

struct CpfDxfDrawing {
    std::string version; // $ACADVER, empty when the header does not say
    std::vector<CpfDxfBlock> blocks; // model space first when the file names none
    int modelSpace = 0;              // index into blocks
};
