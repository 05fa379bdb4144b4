// A property (what a scene calls a material): its name, URL, options and
// two values. Polygons refer to it by its place in the manager's list.
#pragma once

#include <string>

#include "zur/zurReserved.h"

namespace AvZur {

class CPlxProperty final {
public:
    CPlxProperty() = default;
    CPlxProperty(const CPlxProperty&) = delete;
    CPlxProperty& operator=(const CPlxProperty&) = delete;

    virtual const char* getName();
    virtual void setName(const char* name);
    virtual bool getOptionB();
    virtual void setOptionB(bool on);
    virtual bool getOptionC();
    virtual void setOptionC(bool on);
    virtual double getValue1();
    // Kept within 0 to 1; true when the value was inside.
    virtual bool setValue1(double value);
    virtual double getValue2();
    // 0 when negative; true when it was not.
    virtual bool setValue2(double value);

    // Carried through the database only.
    bool getOptionA() const { return m_optionA; }
    void setOptionA(bool on) { m_optionA = on; }
    const char* getURL() const { return m_url.c_str(); }
    void setURL(const char* url) { m_url = url ? url : ""; }

private:
    std::string m_name = "Material #0";
    std::string m_url;
    bool m_optionA = true;
    bool m_optionB = true;
    bool m_optionC = true;
    double m_value1 = -1.0;
    double m_value2 = 1.0;
};

} // namespace AvZur
