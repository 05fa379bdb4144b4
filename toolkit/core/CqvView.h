// The pane interface of every framework window and view; it adds nothing.
#pragma once

#include "toolkit/core/CqvPane.h"

class CqvView : public CqvPane {
public:
    ~CqvView() override;
};
