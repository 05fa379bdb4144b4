#include "converters/importer/CqvMaterialParsedFromMtl.h"

#include "converters/exporter/cvFiles.h"
#include "converters/importer/CqvMtlParser.h"
#include "converters/importer/cvScanText.h"
#include "foundation/files/PathUtils.h"
#include "qvml/project/CqvmlProject.h"

#include <cmath>

bool CqvMaterialParsedFromMtl::Read(const CqvString& libraryPath, CqvmlProject* project) {
    m_project = project;
    m_libraryPath = libraryPath;
    m_problem.clear();
    const std::string path = libraryPath.ToCharString();
    std::string why;
    if (std::FILE* file = cvFiles::OpenRegularFile(path, why)) {
        cvFiles::ProtectInput(cvFiles::IdOf(file));
        CqvMtlParser parser(file, this);
        if (parser.Parse() == 3)
            m_problem = "\"" + cvFiles::Shown(path) + "\" cannot be read";
        std::fclose(file);
    } else {
        m_problem = "\"" + cvFiles::Shown(path) + "\" cannot be read: " + why;
    }
    if (m_pending) {
        FinishMaterial();
        m_pending = false;
    }
    return true;
}

void CqvMaterialParsedFromMtl::OnSpecularMap(std::string fileName) {
    if (m_texture.empty())
        m_texture = fileName;
    m_pending = true;
}

void CqvMaterialParsedFromMtl::OnDiffuseMap(std::string fileName) {
    OnSpecularMap(fileName);
}

void CqvMaterialParsedFromMtl::OnAmbientMap(std::string fileName) {
    m_texture = fileName;
    m_pending = true;
}

std::uint8_t CqvMaterialParsedFromMtl::ColorByte(double component) {
    const double value = std::trunc(component * 255.0);
    if (!(value > 0))
        return 0;
    return value >= 255 ? 255 : static_cast<std::uint8_t>(value);
}

void CqvMaterialParsedFromMtl::OnDiffuseColor(double r, double g, double b) {
    m_r = ColorByte(r);
    m_g = ColorByte(g);
    m_b = ColorByte(b);
    m_colored = true;
    m_pending = true;
}

void CqvMaterialParsedFromMtl::OnNewMaterial(std::string name) {
    if (m_pending)
        FinishMaterial();
    // Every named material is made, also one without statements, so that the
    // faces that use it find it and not some other material.
    m_pending = true;
    m_name = name;
}

void CqvMaterialParsedFromMtl::OnSyntaxError(int line, std::string lastToken) {
    const bool lineEnd = !lastToken.empty() && lastToken.find_first_not_of("\r\n\f") == std::string::npos;
    const std::string what = lastToken.empty() ? "end of file"
                             : lineEnd         ? "end of line"
                                               : "\"" + cvScanText::Excerpt(lastToken) + "\"";
    m_problem = "\"" + cvFiles::Shown(m_libraryPath.ToCharString()) +
                "\":" + std::to_string(lineEnd ? line - 1 : line) + ": unexpected " + what +
                "; the rest of it is not read";
}

void CqvMaterialParsedFromMtl::FinishMaterial() {
    if (!m_project)
        return;
    CqvmlMaterial* material = m_project->AddMaterial();
    const int count = m_project->GetMaterialCount();
    material->SetId(count);
    material->SetName(m_name);
    m_materialNames[count - 1] = m_name;
    if (!m_texture.empty()) {
        // A name that is already absolute is not put under the library's folder.
        const CqvString texture(m_texture);
        const CqvString full = IsAbsolutePath(texture) ? texture : GetFolderPath(m_libraryPath) + texture;
        const CqvString image = ToInternalFolderPath(GetFolderPath(full), false) + GetFileName(full);
        material->AddTextureMap()->SetImage(image.ToCharString());
    } else {
        // A material with neither colour nor map is the grey of the default material.
        CqvmlColor* color = material->AddColor();
        color->SetR(m_colored ? m_r : 128);
        color->SetG(m_colored ? m_g : 128);
        color->SetB(m_colored ? m_b : 128);
    }
    m_name.clear();
    m_texture.clear();
    m_colored = false;
    m_pending = false;
}
