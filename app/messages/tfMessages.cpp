/*
 * Looks an id's text up in the shared catalogue on each call, then fills it.
 */
#include "app/messages/tfMessages.h"

#include "foundation/text/CqvMessageServer.h"

CqvString tfFormatMessage(std::int32_t id, std::initializer_list<CqvMessageValue> values) {
    return qvFormatMessage(CqvMessageServer::GetInstance().GetMessage(id), values);
}
