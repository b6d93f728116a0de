#pragma once

#include <array>
#include <cstdint>

// A short list of integers in a fixed array; appends beyond the capacity
// are dropped. Unused entries read -1.
template <int Capacity>
struct BoundedIntList {
    std::int32_t count = 0;
    std::array<std::int32_t, Capacity> values = Filled();

    bool Empty() const { return count <= 0; }
    void Clear()
    {
        count = 0;
        values = Filled();
    }
    bool Append(std::int32_t value)
    {
        if (count < 0 || count >= Capacity)
            return false;
        values[static_cast<std::size_t>(count++)] = value;
        return true;
    }

    bool operator==(const BoundedIntList&) const = default;

private:
    static constexpr std::array<std::int32_t, Capacity> Filled()
    {
        std::array<std::int32_t, Capacity> filled{};
        filled.fill(-1);
        return filled;
    }
};
