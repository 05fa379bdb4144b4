#include "converters/importer/CqvMtlScanner.h"

#include "MtlParser.h"

using yyscan_t = void*;
int qvmtlscanlex_init_extra(CqvMtlScanner* extra, yyscan_t* scanner);
int qvmtlscanlex_destroy(yyscan_t scanner);
int qvmtlscan_token(SqvScanValue* value, yyscan_t scanner);
char* qvmtlscanget_text(yyscan_t scanner);
int qvmtlscanget_leng(yyscan_t scanner);

CqvMtlScanner::CqvMtlScanner(std::FILE* input) : CqvTokenScanner(input) {
    if (qvmtlscanlex_init_extra(this, &m_scanner) != 0)
        m_scanner = nullptr;
}

CqvMtlScanner::~CqvMtlScanner() {
    if (m_scanner)
        qvmtlscanlex_destroy(m_scanner);
}

int CqvMtlScanner::NextToken(SqvScanValue* value) {
    if (!m_scanner)
        FatalError("out of dynamic memory in YY_CqvMtlScanner_CREATE_BUFFER()");
    *value = SqvScanValue();
    const int token = qvmtlscan_token(value, m_scanner);
    return NeedsFinalLineEnd(token, EOL) ? EOL : token;
}

std::string CqvMtlScanner::GetText() const {
    if (!m_scanner || !qvmtlscanget_text(m_scanner))
        return std::string();
    // Up to a NUL byte: at the end of the input the matcher leaves one there.
    return std::string(qvmtlscanget_text(m_scanner));
}
