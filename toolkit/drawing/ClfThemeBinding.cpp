/*
 * Answers each theme request as unavailable and holds the process-wide binding that drawing code
 * fetches through Get.
 */
#include "toolkit/drawing/ClfThemeBinding.h"

namespace {
// Not owned: Set stores the bare pointer, so an installed binding must stay alive until it is
// replaced or Set(nullptr) is called.
ClfThemeBinding* g_binding = nullptr;
} // namespace

ClfThemeBinding::~ClfThemeBinding() = default;

bool ClfThemeBinding::IsAppThemed() {
    return false;
}

ClfThemeBinding::Theme ClfThemeBinding::OpenThemeData(Cqv2DDraw*, const char*) {
    return nullptr;
}

long ClfThemeBinding::CloseThemeData(Theme) {
    return kFailed;
}

long ClfThemeBinding::DrawThemeBackground(Theme, Cqv2DDraw*, int, int, const CqvRect&, const CqvRect*) {
    return kFailed;
}

long ClfThemeBinding::GetThemeColor(Theme, int, int, int, CqvColor&) {
    return kFailed;
}

long ClfThemeBinding::GetThemeInt(Theme, int, int, int, int&) {
    return kFailed;
}

ClfThemeBinding& ClfThemeBinding::Get() {
    static ClfThemeBinding builtIn;
    return g_binding ? *g_binding : builtIn;
}

void ClfThemeBinding::Set(ClfThemeBinding* binding) {
    g_binding = binding;
}
