// What the modelling tools share: the 3D view an event happened in (tools
// act in 3D views only), its drawing state, the logical keys they handle and
// the assistant texts by message number.
#pragma once

#include "foundation/text/CqvMessageServer.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/tfToolHost.h"

#include <cstdint>

namespace tfmodel {

constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kTabKey = 4;
constexpr std::int32_t kShiftKey = 7;
constexpr std::int32_t kEnterKey = 10;
constexpr std::int32_t kHomeKey = 17;

// Null unless the event's pane is a 3D view with a drawing state.
inline Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    return view != nullptr && view->GetDrawContext() != nullptr ? view : nullptr;
}

inline void ShowTexts(std::int32_t instruction, std::int32_t keys) {
    const CqvMessageServer& server = CqvMessageServer::GetInstance();
    SetAssistantTexts(server.GetMessage(instruction), server.GetMessage(keys));
}

} // namespace tfmodel
