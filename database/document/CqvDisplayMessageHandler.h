// Shows a message of a project load to the user, by its code.
#pragma once

class CqvDisplayMessageHandler {
public:
    virtual ~CqvDisplayMessageHandler() = default;
    virtual void DisplayMessage(int code) = 0;
};
