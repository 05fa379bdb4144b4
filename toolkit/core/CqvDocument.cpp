#include "toolkit/CqvDocument.h"

CqvDocument::~CqvDocument() = default;

void CqvDocument::OnDocumentHook(const CqvString&) {}
