// What the application's tools reach of the document kernel: the settings
// record of their tool type, and the refresh of the panel that shows it after
// a tool changed the record itself. The application sub-kernel answers it;
// the tools sit below the application and know it only through this.
#pragma once

class CtfkToolProperties;

class CtfkToolData_Itf {
public:
    virtual ~CtfkToolData_Itf() = default;

    // The record of the tool type; null for types without one.
    virtual CtfkToolProperties* GetToolProperties(int type) = 0;
    // Refreshes the data ids that show the settings of the tool type.
    virtual void RefreshToolData(int type) = 0;
};
