#include "shots/CshotAction.h"

#include "database/CqvElementNamed.h"

CshotAction::~CshotAction() {
    if (m_owned)
        delete m_element;
}
