#include "app/dialogs/CtfDialogRun.h"

#include "app/shell/CqvApplication.h"
#include "kernel/data/CqvDataServer.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"

CtfDialogRun::CtfDialogRun(int resetCommand) : m_previousServer(CgdWidgetGroup::GetServer()) {
    if (m_previousServer == nullptr)
        CgdWidgetGroup::SetServer(CqvApplication::GetApplication());
    if (ClfLookAndFeelHandler::GetLookAndFeel() == nullptr)
        m_look = std::make_unique<ClfLookAndFeelHandler>();
    if (resetCommand == -1)
        return;
    if (CqvWidgetServer* server = CgdWidgetGroup::GetServer())
        if (CqvDataServer* data = server->GetDataServer(); data && data->HasCommandId(resetCommand))
            data->ResetCommand(resetCommand);
}

CtfDialogRun::~CtfDialogRun() {
    m_look.reset();
    if (m_previousServer == nullptr)
        CgdWidgetGroup::SetServer(nullptr);
}
