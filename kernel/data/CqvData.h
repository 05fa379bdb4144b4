// Base of the item values that list and tree answers carry in a data-control
// record; the record owns them and deletes them through this base.
#pragma once

class CqvData {
public:
    CqvData() = default;
    CqvData(const CqvData&) = default;
    CqvData& operator=(const CqvData&) = default;
    virtual ~CqvData();
};
