#include "converters/importer/CqvObjScanner.h"

#include "ObjParser.h"

using yyscan_t = void*;
int qvobjscanlex_init_extra(CqvObjScanner* extra, yyscan_t* scanner);
int qvobjscanlex_destroy(yyscan_t scanner);
int qvobjscan_token(SqvScanValue* value, yyscan_t scanner);
char* qvobjscanget_text(yyscan_t scanner);
int qvobjscanget_leng(yyscan_t scanner);

CqvObjScanner::CqvObjScanner(std::FILE* input) : CqvTokenScanner(input) {
    if (qvobjscanlex_init_extra(this, &m_scanner) != 0)
        m_scanner = nullptr;
}

CqvObjScanner::~CqvObjScanner() {
    if (m_scanner)
        qvobjscanlex_destroy(m_scanner);
}

int CqvObjScanner::NextToken(SqvScanValue* value) {
    if (!m_scanner)
        FatalError("out of dynamic memory in YY_CqvObjScanner_CREATE_BUFFER()");
    *value = SqvScanValue();
    const int token = qvobjscan_token(value, m_scanner);
    return NeedsFinalLineEnd(token, EOL) ? EOL : token;
}

std::string CqvObjScanner::GetText() const {
    if (!m_scanner || !qvobjscanget_text(m_scanner))
        return std::string();
    // Up to a NUL byte: at the end of the input the matcher leaves one there.
    return std::string(qvobjscanget_text(m_scanner));
}
