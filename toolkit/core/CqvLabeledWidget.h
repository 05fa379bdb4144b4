// A widget whose caption comes from the message catalogue.
#pragma once

#include "foundation/text/CqvString.h"

#include <cstdint>

class CqvLabeledWidget {
public:
    virtual ~CqvLabeledWidget();
    virtual void SetLabelText(const CqvString& text) = 0;
    virtual std::int32_t GetDefaultLabelId() const = 0;

    // The label message id, or the default id when negative.
    std::int32_t GetLabelId() const;
    void SetLabelId(std::int32_t id, bool updateNow);
    // Sets the label from the catalogue when the message exists.
    void UpdateLabel();

private:
    std::int32_t m_labelId = -1;
};
