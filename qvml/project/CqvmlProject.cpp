#include "qvml/project/CqvmlProject.h"

#include "qvml/xml/qvmlVariant.h"

CqvmlProject::CqvmlProject() : CxmlElement(xmlConstantTag<"QVML">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlProject>& CqvmlProject::Attributes()
{
    using W = EqvmlWhen;
    static const auto make = [](const char* version) {
        return TqvmlAttributeTable<CqvmlProject>{
            {"v", EqvmlKind::Text, W::Always, &CqvmlProject::m_version, 0, version},
            {"app", EqvmlKind::Text, W::Always, &CqvmlProject::m_application, 0, "QUARVEL"},
            {"path", EqvmlKind::Text, W::NotDefault, &CqvmlProject::m_path},
            {"wrs", EqvmlKind::Unsigned, W::NotDefault, &CqvmlProject::m_wrs},
        };
    };
    static const auto table = make("1.2.2");
    static const auto table121 = make("1.2.1");
    return qvmlGetVariant() == EqvmlVariant::Version121 ? table121 : table;
}

void CqvmlProject::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
