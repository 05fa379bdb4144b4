/*
 * Frees the element an action still owns, with its full type included so that delete can run the
 * destructor.
 */
#include "shots/CshotAction.h"

#include "database/elements/CqvElementNamed.h"

CshotAction::~CshotAction() {
    if (m_owned)
        delete m_element;
}
