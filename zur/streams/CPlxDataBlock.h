// The object behind a "<[CDATA[" block of a container: it writes the
// block's database text when the document is written.
#pragma once

namespace AvZur {

class CPlxByteSink;
class CPlxMgr;
class CPlxTextWriter;

class CPlxDataBlock {
public:
    // A null manager fails.
    explicit CPlxDataBlock(CPlxMgr* manager);
    CPlxDataBlock(const CPlxDataBlock&) = delete;
    CPlxDataBlock& operator=(const CPlxDataBlock&) = delete;

    virtual void Release();
    virtual ~CPlxDataBlock();
    // Writes the content through a buffered writer over the sink; false on
    // any failure, never an exception.
    virtual bool Write(CPlxByteSink& sink, int depth);
    // A new block of the same kind; null on failure.
    virtual CPlxDataBlock* Clone();
    virtual bool WriteContent(CPlxTextWriter& writer) = 0;

    bool writeCData(CPlxByteSink& sink, int depth) { return Write(sink, depth); }
    CPlxDataBlock* duplicate() { return Clone(); }
    CPlxDataBlock* clone() { return CloneImpl(); }

    CPlxMgr* GetManager() const { return m_manager; }

protected:
    virtual CPlxDataBlock* CloneImpl() = 0;

private:
    CPlxMgr* m_manager;
};

using CPlxCDataBlock = CPlxDataBlock;

} // namespace AvZur
