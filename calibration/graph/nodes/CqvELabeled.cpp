/*
 * Prints the label on a line of its own, at the given indentation.
 */
#include "calibration/graph/nodes/CqvELabeled.h"

#include "calibration/graph/nodes/CqvPrintable.h"

void CqvELabeled::PrintBody(std::ostream& out, int indentation) const {
    WriteIndent(out, indentation) << "Label: " << m_label << std::endl;
}
