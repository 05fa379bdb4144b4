/*
 * Passes the extension to the formatter as the attribute "string", empty or not.
 */
#include "database/io/CqvioFileExtension.h"

#include "qvml/xml/CxmlFormatter.h"

void CqvioFileExtension::WriteAttributes(CxmlFormatter& formatter) const {
    formatter.WriteAttribute("string", m_string);
}
