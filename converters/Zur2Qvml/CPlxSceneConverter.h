// Reads an Artlantis scene file through libCPlx.so into a QVML document: one
// material per scene material, one unnamed scene object whose mesh holds one
// vertex per point (z negated back) and one face per polygon, grouped by
// material. Views and lights are read, not converted.
#pragma once

#include "foundation/text/CqvString.h"

#include <string>

class CqvmlDocument;
class CqvmlProject;
class CqvmlSceneObject;

class CPlxSceneConverter {
public:
    CPlxSceneConverter() = default;

    // 0 when the scene was read and converted; 1 otherwise, with the reason
    // in GetFailure. Nothing may be written after a failure.
    int Convert(CqvmlDocument* document, const CqvString& path);
    const std::string& GetFailure() const { return m_failure; }

private:
    CqvmlProject* m_project = nullptr;
    CqvmlSceneObject* m_object = nullptr;
    std::string m_failure;
};
