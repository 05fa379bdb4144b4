/*
 * Builds an action's history label, from the catalogue text of its label id or else from its
 * run-time type name, and gives actions typed access to the kernel that handled them.
 */
#include "shots/CshotKernelAction.h"

#include "shots/CshotKernel.h"
#include "shots/qvShotMessages.h"

CqvString CshotKernelAction::Label() const {
    if (GetLabelId() != -1) {
        const CqvString text = qvShotMessage(GetLabelId());
        if (!text.IsEmpty())
            return text;
    }
    // "class Cshot" ... "Action", a blank before each later capital.
    const CqvString name = TypeName();
    const CqvString prefix("class Cshot");
    const CqvString suffix("Action");
    const int first = name.Find(prefix) == 0 ? prefix.GetLength() : 0;
    int end = name.GetLength();
    // Template arguments are cut off before the suffix test, which looks for "Action" directly
    // before the bracket and would miss it at the very end of such a name.
    const int bracket = name.Find(CqvString("<"), first);
    if (bracket != -1)
        end = bracket;
    if (end - first >= suffix.GetLength() && name.Mid(end - suffix.GetLength(), suffix.GetLength()) == suffix)
        end -= suffix.GetLength();
    CqvString label;
    for (int i = first; i < end; ++i) {
        const char16_t c = static_cast<char16_t>(name.GetAt(i));
        if (i != first && c >= u'A' && c <= u'Z')
            label += u' ';
        label += c;
    }
    return label;
}

CshotKernel* CshotKernelAction::GetKernel() const {
    return dynamic_cast<CshotKernel*>(GetHandler());
}
