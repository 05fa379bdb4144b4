/*
 * Stores a property's name, options and two values; the value setters replace what is out of range
 * and answer whether the given value was inside.
 */
#include "zur/CPlxProperty.h"

namespace AvZur {

const char* CPlxProperty::getName() { return m_name.c_str(); }

void CPlxProperty::setName(const char* name) { m_name = name ? name : ""; }

bool CPlxProperty::getOptionB() { return m_optionB; }

void CPlxProperty::setOptionB(bool on) { m_optionB = on; }

bool CPlxProperty::getOptionC() { return m_optionC; }

void CPlxProperty::setOptionC(bool on) { m_optionC = on; }

// Gives -1.0 until the first setValue1, a value that the setter itself never stores.
double CPlxProperty::getValue1() { return m_value1; }

bool CPlxProperty::setValue1(double value)
{
    bool inside = true;
    // Not at least 0 takes in a value that is not a number.
    if (!(value >= 0.0)) {
        value = 0.0;
        inside = false;
    }
    if (value > 1.0) {
        value = 1.0;
        inside = false;
    }
    m_value1 = value;
    return inside;
}

double CPlxProperty::getValue2() { return m_value2; }

bool CPlxProperty::setValue2(double value)
{
    // A value that is not a number fails this test too and becomes 0; there is no upper limit.
    const bool inside = value >= 0.0;
    m_value2 = inside ? value : 0.0;
    return inside;
}

} // namespace AvZur
