#include "database/CqvioFileExtension.h"

#include "qvml/CxmlFormatter.h"

void CqvioFileExtension::WriteAttributes(CxmlFormatter& formatter) const {
    formatter.WriteAttribute("string", m_string);
}
