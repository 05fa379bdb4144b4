#include "converters/fuzz/ObjImportEntry.h"

#include "converters/Obj2Qvml/CObjImporter.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlProject.h"

#include <cstdio>

EqvObjImportOutcome objImportEntry(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::tmpfile();
    if (!file)
        return EqvObjImportOutcome::Refused;
    if (size)
        std::fwrite(data, 1, size, file);
    std::rewind(file);
    CqvmlDocument document;
    CObjImporter importer;
    // Libraries are looked for beside a file that does not exist.
    const int result = importer.Import(&document, file, CqvString("/nonexistent/fuzz.obj"));
    std::fclose(file);
    if (result != 0)
        return EqvObjImportOutcome::Refused;
    const CqvmlProject* project = document.GetProject();
    for (int o = 0; o < project->GetSceneObjectCount(); ++o) {
        const CqvmlMesh* mesh = project->GetSceneObject(o)->GetMesh();
        if (!mesh)
            return EqvObjImportOutcome::Broken;
        for (int f = 0; f < mesh->GetFaceCount(); ++f) {
            const CqvmlFace* face = mesh->GetFace(f);
            for (int k = 0; k < face->GetVertexCount(); ++k)
                if (face->GetVertex(k) < 1 || face->GetVertex(k) > mesh->GetVertexCount())
                    return EqvObjImportOutcome::Broken;
            for (int k = 0; k < face->GetTextureCoordinateCount(); ++k)
                if (face->GetTextureCoordinate(k) < 1 ||
                    face->GetTextureCoordinate(k) > mesh->GetTextureCoordinateCount())
                    return EqvObjImportOutcome::Broken;
        }
        for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g)
            if (!document.FindMaterial(
                    static_cast<std::uint32_t>(mesh->GetMaterialGroup(g)->GetMaterialId())))
                return EqvObjImportOutcome::Broken;
    }
    return EqvObjImportOutcome::Imported;
}
