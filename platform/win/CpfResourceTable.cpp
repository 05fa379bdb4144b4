#include "platform/win/CpfResourceTable.h"

#include <utility>

std::map<int, CpfResourceBitmap>& CpfResourceTable::Bitmaps() {
    static std::map<int, CpfResourceBitmap> bitmaps;
    return bitmaps;
}

bool CpfResourceTable::AddBitmap(int id, CpfResourceBitmap bitmap) {
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.bgr.size() !=
            static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 3)
        return false;
    Bitmaps()[id] = std::move(bitmap);
    return true;
}

const CpfResourceBitmap* CpfResourceTable::FindBitmap(int id) {
    const auto it = Bitmaps().find(id);
    return it == Bitmaps().end() ? nullptr : &it->second;
}

void CpfResourceTable::RemoveBitmap(int id) {
    Bitmaps().erase(id);
}
