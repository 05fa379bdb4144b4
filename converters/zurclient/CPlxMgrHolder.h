// Owner of one scene manager of the ZUR library; its reads and writes turn
// the library's failure codes into exceptions.
#pragma once

#include "zur/manager/CPlx.h"

class CPlxMgrHolder {
public:
    // Throws std::runtime_error "Unable to create CPlxMgr object".
    CPlxMgrHolder(AvZur::CPlxFeedback* feedback, AvZur::CPlxExtStorage* storage);
    ~CPlxMgrHolder();
    CPlxMgrHolder(const CPlxMgrHolder&) = delete;
    CPlxMgrHolder& operator=(const CPlxMgrHolder&) = delete;

    // Throws "Unable to open file" or "Error while reading the file".
    void ReadFile(const char* path);
    // Writes beside the target under a temporary name and renames it over the
    // target only when the whole scene is on disk; the old file stays
    // otherwise. Throws "Unable to open file" or "Error while writing the file".
    void WriteFile(const char* path);

    AvZur::CPlxMgr* GetMgr() const { return m_mgr; }
    AvZur::CPlxMgr* operator->() const { return m_mgr; }

private:
    AvZur::CPlxMgr* m_mgr = nullptr;
};
