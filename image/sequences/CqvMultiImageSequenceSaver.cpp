#include "image/sequences/CqvMultiImageSequenceSaver.h"

#include "image/sequences/qvSequencePattern.h"

CqvMultiImageSequenceSaver::CqvMultiImageSequenceSaver() = default;

CqvMultiImageSequenceSaver::~CqvMultiImageSequenceSaver() {
    if (m_open)
        Close();
}

bool CqvMultiImageSequenceSaver::SetImageSaver(const CqvImageSaver* saver) {
    m_imageSaver.reset(saver ? static_cast<CqvImageSaver*>(saver->Clone()) : nullptr);
    return true;
}

CqvClonable* CqvMultiImageSequenceSaver::Clone() const {
    auto* copy = new CqvMultiImageSequenceSaver;
    if (!m_open) {
        copy->SetImageSaver(m_imageSaver.get());
        copy->m_frameCounter = m_frameCounter;
        copy->m_path = m_path;
        copy->m_printfPattern = m_printfPattern;
    }
    return copy;
}

namespace {

bool HoldsRun(const CqvString& path) {
    return path.FindOneOf(CqvString("*#")) >= 0;
}

} // namespace

int CqvMultiImageSequenceSaver::Open(CqvString path) {
    m_path = path;
    if (m_path.IsEmpty())
        return -1;
    if (!HoldsRun(m_path)) {
        int first = 0, last = 0;
        m_path = FindSequencePattern(m_path, first, last, false);
        if (HoldsRun(m_path))
            m_frameCounter = first;
    }
    if (HoldsRun(m_path)) {
        m_printfPattern = ToPrintfPattern(m_path);
        if (!m_printfPattern.IsEmpty()) {
            m_open = true;
            return 0;
        }
    }
    m_path.Empty();
    return -1;
}

int CqvMultiImageSequenceSaver::SaveFrame(const CqvImage* image, int n) {
    if (!m_imageSaver || m_printfPattern.IsEmpty() || !image)
        return -1;
    // Named from the pattern with its run: any '%' of the name stays as it is.
    return m_imageSaver->Save(*image, FillNumberField(m_path, n)) ? 0 : -1;
}

int CqvMultiImageSequenceSaver::AddFrame(const CqvImage* image) {
    const int result = SaveFrame(image, m_frameCounter);
    if (result == 0)
        ++m_frameCounter;
    return result;
}

int CqvMultiImageSequenceSaver::Close() {
    m_path.Empty();
    m_printfPattern.Empty();
    m_open = false;
    m_frameCounter = 0;
    return 0;
}
