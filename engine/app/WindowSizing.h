#pragma once

#include <cstdint>

namespace Brimsel {

// The edge or corner of the window frame being dragged.
enum class SizingEdge : std::int32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    TopLeft = 4,
    TopRight = 5,
    Bottom = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

// A window's outer rectangle, or the thickness of its frame on each side.
struct SizingRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const SizingRect&, const SizingRect&) = default;
};

struct ClientSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ClientSize&, const ClientSize&) = default;
};

// The proposed outer rectangle of a window being dragged by `edge`, changed so
// that its client area (the rectangle less the frame) keeps width / height =
// ratio; the edge or corner opposite the dragged one stays where it is.
SizingRect KeepAspectWhileSizing(SizingEdge edge, const SizingRect& proposed, const SizingRect& frame, float ratio);

// Which edge a change of client size from `before` to `after` stands for: the
// right edge when only the width changed, the bottom when only the height
// did, the bottom-right corner when both did.
SizingEdge EdgeOfResize(const ClientSize& before, const ClientSize& after);

// The client size a resize to `after` keeps the ratio with, keeping the
// top-left corner: KeepAspectWhileSizing on the edge EdgeOfResize names.
ClientSize KeepAspectAfterResize(const ClientSize& before, const ClientSize& after, float ratio);

}  // namespace Brimsel
