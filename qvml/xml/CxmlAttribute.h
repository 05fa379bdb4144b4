// One attribute pair of an element: name and unescaped value.
#pragma once

#include <string>

class CxmlAttribute
{
public:
    CxmlAttribute(std::string name, std::string value)
        : m_name(std::move(name)), m_value(std::move(value))
    {
    }

    const std::string& GetName() const { return m_name; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_name;
    std::string m_value;
};
