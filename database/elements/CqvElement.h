// The root of every element a document keeps; the database deletes what it
// owns through this destructor, whatever the element's class.
#pragma once

class CqvElement {
public:
    CqvElement() = default;
    CqvElement(const CqvElement&) = default;
    CqvElement& operator=(const CqvElement&) = default;
    virtual ~CqvElement() = default;
};
