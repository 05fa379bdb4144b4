#include "qvml/project/CqvmlPreferences.h"

CqvmlPreferences::CqvmlPreferences() : CxmlElement(xmlConstantTag<"PREFS">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlPreferences>& CqvmlPreferences::Attributes()
{
    static const TqvmlAttributeTable<CqvmlPreferences> table{
    };
    return table;
}

void CqvmlPreferences::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlIntegerValue* CqvmlPreferences::AddIntegerValue()
{
    auto* child = AddTypedChild<CqvmlIntegerValue>();
    m_integerValues.push_back(child);
    return child;
}

CqvmlBooleanValue* CqvmlPreferences::AddBooleanValue()
{
    auto* child = AddTypedChild<CqvmlBooleanValue>();
    m_booleanValues.push_back(child);
    return child;
}

CqvmlRealValue* CqvmlPreferences::AddRealValue()
{
    auto* child = AddTypedChild<CqvmlRealValue>();
    m_realValues.push_back(child);
    return child;
}

CqvmlStringValue* CqvmlPreferences::AddStringValue()
{
    auto* child = AddTypedChild<CqvmlStringValue>();
    m_stringValues.push_back(child);
    return child;
}

CqvmlColorValue* CqvmlPreferences::AddColorValue()
{
    auto* child = AddTypedChild<CqvmlColorValue>();
    m_colorValues.push_back(child);
    return child;
}

CqvmlBinaryObject* CqvmlPreferences::AddBinaryObject()
{
    auto* child = AddTypedChild<CqvmlBinaryObject>();
    m_binaryObjects.push_back(child);
    return child;
}

CqvmlCameraFrame* CqvmlPreferences::AddCameraFrame()
{
    auto* child = AddTypedChild<CqvmlCameraFrame>();
    m_cameraFrames.push_back(child);
    return child;
}
