#include "converters/Qvml2Obj/CMtlExporter.h"

#include "converters/exporter/CqvAtomicTextFile.h"
#include "converters/exporter/cvText.h"
#include "qvml/geometry/CqvmlColor.h"

int CMtlExporter::ExportDocument(CqvmlDocument* document, const CqvString& outputPath, unsigned char f1,
                                 unsigned char f2, unsigned char f3, unsigned char f4, unsigned char f5,
                                 int f6) {
    if (PrepareExport(document, outputPath, f1, f2, f3, f4, f5, f6) != 0)
        return 1;
    CqvAtomicTextFile& out = OpenOutput();
    for (int m = 0; m < GetMaterialCount(); ++m) {
        std::string name = OneLine(GetMaterialName(m));
        ReplaceChars(name, " ", '_');
        std::string text = "newmtl " + name + "\n";
        const CqvmlColor* color = IsMaterialColored(m) ? GetMaterialColor(m) : nullptr;
        if (color) {
            constexpr double kScale = 0.00392156862745098;
            text += "\tKd ";
            cvText::AppendReal(text, color->GetR() * kScale);
            text += ' ';
            cvText::AppendReal(text, color->GetG() * kScale);
            text += ' ';
            cvText::AppendReal(text, color->GetB() * kScale);
            text += '\n';
        } else {
            text += "\tKd 1 1 1\n";
        }
        text += "\tKa 1 1 1\n\tKs 1 1 1\n\tillum 0\n";
        if (IsMaterialTextured(m))
            text += "\tmap_Kd " + OneLine(GetMaterialTextureName(m)) + "\n";
        text += "\n";
        out.Write(text);
    }
    return FinishOutput();
}
