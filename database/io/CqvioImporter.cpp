/*
 * Creates the importer's translators, of which GetTranslator gives the first one created.
 */
#include "database/io/CqvioImporter.h"

CqvioTranslator* CqvioImporter::CreateTranslator() {
    CqvioTranslator* translator = AddTypedChild<CqvioTranslator>();
    if (!m_translator)
        m_translator = translator;
    return translator;
}
