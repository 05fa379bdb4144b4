// A pixel format as the port layer sees it: cleared or valid.
#pragma once

class CqvPixelFormat {
public:
    virtual ~CqvPixelFormat() = default;
    virtual void Clear() = 0;
    virtual bool IsValid() const = 0;
};
