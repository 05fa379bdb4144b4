// The manipulator's transform as the drag and pivot actions reach it. Those
// actions stay in the history after the manipulator is gone, so they never
// hold the transform itself: the manipulator keeps an Owner beside its
// transform, and destroying the Owner cuts every link it gave out. A cut
// link, or one made empty, reaches nothing and the actions then leave the
// manipulator alone.
#pragma once

#include <memory>
#include <utility>

class CsgTransformParams;

class CsgManipTransformLink {
public:
    class Owner {
    public:
        explicit Owner(CsgTransformParams& transform)
            : m_cell(std::make_shared<CsgTransformParams*>(&transform)) {}
        ~Owner() { *m_cell = nullptr; }
        Owner(const Owner&) = delete;
        Owner& operator=(const Owner&) = delete;

        CsgManipTransformLink GetLink() const { return CsgManipTransformLink(m_cell); }

    private:
        std::shared_ptr<CsgTransformParams*> m_cell;
    };

    CsgManipTransformLink() = default;

    // Null once the owner is gone.
    CsgTransformParams* Get() const { return m_cell != nullptr ? *m_cell : nullptr; }

private:
    explicit CsgManipTransformLink(std::shared_ptr<CsgTransformParams*> cell) : m_cell(std::move(cell)) {}

    std::shared_ptr<CsgTransformParams*> m_cell;
};
