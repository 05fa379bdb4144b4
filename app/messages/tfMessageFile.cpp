#include "app/messages/tfMessageFile.h"

#include "app/messages/tfMessageTable.h"
#include "foundation/text/CqvMessageServer.h"
#include "toolkit/controls/CqvMessagePrompter.h"

void LoadDefaultMessages() {
    CqvMessageServer& server = CqvMessageServer::GetInstance();
    for (const CtfBuiltinMessage& message : GetBuiltinMessages())
        server.SetMessage(message.id, CqvString(message.text));
}

bool ValidateMessageFile() {
    const CqvMessageServer& server = CqvMessageServer::GetInstance();
    CqvString text;
    for (const CtfBuiltinMessage& message : GetBuiltinMessages())
        if (!server.FindMessage(message.id, text))
            return false;
    return true;
}

bool CheckMessageFile() {
    if (ValidateMessageFile())
        return true;
    // Not even the texts the file had survive: a partial translation would
    // mix languages.
    CqvMessageServer::GetInstance().Clear();
    LoadDefaultMessages();
    // A notice with one OK button, shown at every start and never remembered.
    CqvMessagePrompter::GetInstance()->Prompt(CqvString(kInvalidMessageFileText), 0, -1);
    return false;
}
