#pragma once

namespace Brimsel {

// An axis-aligned rectangle by its corner and size.
template <class T>
struct BrimselRectangleT {
    T x{};
    T y{};
    T width{};
    T height{};

    bool operator==(const BrimselRectangleT&) const = default;
};

}  // namespace Brimsel
