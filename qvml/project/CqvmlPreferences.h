// "PREFS": named typed settings, one list per kind, and saved view cameras.
// Lookups by key belong to the callers (the later of two equal keys wins).
#pragma once

#include "qvml/project/CqvmlBinaryObject.h"
#include "qvml/project/CqvmlBooleanValue.h"
#include "qvml/shots/CqvmlCameraFrame.h"
#include "qvml/project/CqvmlColorValue.h"
#include "qvml/project/CqvmlIntegerValue.h"
#include "qvml/project/CqvmlRealValue.h"
#include "qvml/project/CqvmlStringValue.h"
#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <vector>

class CqvmlPreferences : public CxmlElement
{
public:
    CqvmlPreferences();
    static const TqvmlAttributeTable<CqvmlPreferences>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;


    CqvmlIntegerValue* AddIntegerValue();
    int GetIntegerValueCount() const { return static_cast<int>(m_integerValues.size()); }
    CqvmlIntegerValue* GetIntegerValue(int index) { return xmlCheckedAt(m_integerValues, index); }
    const CqvmlIntegerValue* GetIntegerValue(int index) const { return xmlCheckedAt(m_integerValues, index); }

    CqvmlBooleanValue* AddBooleanValue();
    int GetBooleanValueCount() const { return static_cast<int>(m_booleanValues.size()); }
    CqvmlBooleanValue* GetBooleanValue(int index) { return xmlCheckedAt(m_booleanValues, index); }
    const CqvmlBooleanValue* GetBooleanValue(int index) const { return xmlCheckedAt(m_booleanValues, index); }

    CqvmlRealValue* AddRealValue();
    int GetRealValueCount() const { return static_cast<int>(m_realValues.size()); }
    CqvmlRealValue* GetRealValue(int index) { return xmlCheckedAt(m_realValues, index); }
    const CqvmlRealValue* GetRealValue(int index) const { return xmlCheckedAt(m_realValues, index); }

    CqvmlStringValue* AddStringValue();
    int GetStringValueCount() const { return static_cast<int>(m_stringValues.size()); }
    CqvmlStringValue* GetStringValue(int index) { return xmlCheckedAt(m_stringValues, index); }
    const CqvmlStringValue* GetStringValue(int index) const { return xmlCheckedAt(m_stringValues, index); }

    CqvmlColorValue* AddColorValue();
    int GetColorValueCount() const { return static_cast<int>(m_colorValues.size()); }
    CqvmlColorValue* GetColorValue(int index) { return xmlCheckedAt(m_colorValues, index); }
    const CqvmlColorValue* GetColorValue(int index) const { return xmlCheckedAt(m_colorValues, index); }

    CqvmlBinaryObject* AddBinaryObject();
    int GetBinaryObjectCount() const { return static_cast<int>(m_binaryObjects.size()); }
    CqvmlBinaryObject* GetBinaryObject(int index) { return xmlCheckedAt(m_binaryObjects, index); }
    const CqvmlBinaryObject* GetBinaryObject(int index) const { return xmlCheckedAt(m_binaryObjects, index); }

    CqvmlCameraFrame* AddCameraFrame();
    int GetCameraFrameCount() const { return static_cast<int>(m_cameraFrames.size()); }
    CqvmlCameraFrame* GetCameraFrame(int index) { return xmlCheckedAt(m_cameraFrames, index); }
    const CqvmlCameraFrame* GetCameraFrame(int index) const { return xmlCheckedAt(m_cameraFrames, index); }

private:
    std::vector<CqvmlIntegerValue*> m_integerValues;
    std::vector<CqvmlBooleanValue*> m_booleanValues;
    std::vector<CqvmlRealValue*> m_realValues;
    std::vector<CqvmlStringValue*> m_stringValues;
    std::vector<CqvmlColorValue*> m_colorValues;
    std::vector<CqvmlBinaryObject*> m_binaryObjects;
    std::vector<CqvmlCameraFrame*> m_cameraFrames;
};
