#include "toolkit/core/CqvDocument.h"

CqvDocument::~CqvDocument() = default;

void CqvDocument::OnDocumentHook(const CqvString&) {}
