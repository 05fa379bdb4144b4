// Reads one MTL file into materials of a QVML project: each material block with
// a diffuse colour or a texture becomes a material with either a texture map or
// a colour, and the reader keeps the position in the project of each material
// it made with its name.
#pragma once

#include "converters/importer/CqvMaterialParsed.h"
#include "foundation/text/CqvString.h"

#include <cstdint>
#include <map>
#include <string>

class CqvmlProject;

class CqvMaterialParsedFromMtl : public CqvMaterialParsed {
public:
    CqvMaterialParsedFromMtl() = default;
    ~CqvMaterialParsedFromMtl() override = default;

    // Reads the library into the project. A file that does not open, or stops
    // on a syntax error, keeps what was read before; the answer is always true.
    bool Read(const CqvString& libraryPath, CqvmlProject* project);
    std::map<std::int32_t, std::string> GetMaterialNames() const { return m_materialNames; }
    // Why the library was not read whole ("\"lib.mtl\" cannot be read: ..."
    // or "\"lib.mtl\":5: unexpected ..."); empty when it was.
    const std::string& GetProblem() const { return m_problem; }

    void OnSpecularMap(std::string fileName) override;
    void OnDiffuseMap(std::string fileName) override;
    void OnAmbientMap(std::string fileName) override;
    void OnDiffuseColor(double r, double g, double b) override;
    void OnNewMaterial(std::string name) override;
    void OnSyntaxError(int line, std::string lastToken) override;

    // A colour component of 0 to 1 in 8 bits: truncated, and kept to 0..255.
    static std::uint8_t ColorByte(double component);

private:
    void FinishMaterial();

    bool m_pending = false;
    bool m_colored = false; // the material being read has a diffuse colour
    std::uint8_t m_r = 0;
    std::uint8_t m_g = 0;
    std::uint8_t m_b = 0;
    std::string m_name;
    std::string m_texture;
    std::map<std::int32_t, std::string> m_materialNames;
    CqvmlProject* m_project = nullptr;
    CqvString m_libraryPath;
    std::string m_problem;
};
