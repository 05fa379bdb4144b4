#include "converters/importer/CqvObjScanner.h"

#include "ObjParser.h"

#include <algorithm>
#include <cstring>

using yyscan_t = void*;
int qvobjscanlex_init_extra(CqvObjScanner* extra, yyscan_t* scanner);
int qvobjscanlex_destroy(yyscan_t scanner);
int qvobjscan_token(SqvScanValue* value, yyscan_t scanner);
char* qvobjscanget_text(yyscan_t scanner);
int qvobjscanget_leng(yyscan_t scanner);
void qvobjscanrestart(std::FILE* input, yyscan_t scanner);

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

void CqvObjScanner::ServeInput(const char* data, std::size_t size) {
    m_serving = data != nullptr;
    m_served = data;
    m_servedLeft = size;
    if (m_scanner)
        qvobjscanrestart(nullptr, m_scanner);
}

int CqvObjScanner::ReadInput(char* buffer, int maximum) {
    if (!m_serving)
        return CqvTokenScanner::ReadInput(buffer, maximum);
    const std::size_t count = std::min(m_servedLeft, static_cast<std::size_t>(maximum > 0 ? maximum : 0));
    std::memcpy(buffer, m_served, count);
    m_served += count;
    m_servedLeft -= count;
    return static_cast<int>(count);
}

std::string CqvObjScanner::GetText() const {
    if (!m_scanner || !qvobjscanget_text(m_scanner))
        return std::string();
    // Up to a NUL byte: at the end of the input the matcher leaves one there.
    return std::string(qvobjscanget_text(m_scanner));
}
