// The rendering context as the drawing code sees it.
#pragma once

class CoglListSpace;

class CoglContext {
public:
    virtual ~CoglContext() = default;
    virtual bool IsCurrent() const = 0;
    virtual bool IsValid() const = 0;
    virtual CoglListSpace* GetListSpace() const = 0;
};
