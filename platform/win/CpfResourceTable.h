// The program's resources by id. Only bitmaps so far: 24-bit pictures, rows
// top-down in blue, green, red order. An id that was never added is simply not
// loaded.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

struct CpfResourceBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr; // width * height * 3 bytes, no padding
};

class CpfResourceTable {
public:
    // False, adding nothing, when the pixels do not match the size.
    static bool AddBitmap(int id, CpfResourceBitmap bitmap);
    static const CpfResourceBitmap* FindBitmap(int id);
    static void RemoveBitmap(int id);

private:
    static std::map<int, CpfResourceBitmap>& Bitmaps();
};
