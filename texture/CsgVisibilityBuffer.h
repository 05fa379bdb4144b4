// One shot's visibility rendering, as the visibility manager keeps it.
#pragma once

class CsgVisibilityBuffer {
public:
    virtual ~CsgVisibilityBuffer() = default;
};
