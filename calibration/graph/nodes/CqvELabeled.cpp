#include "calibration/graph/CqvELabeled.h"

#include "calibration/graph/CqvPrintable.h"

void CqvELabeled::PrintBody(std::ostream& out, int indentation) const {
    WriteIndent(out, indentation) << "Label: " << m_label << std::endl;
}
