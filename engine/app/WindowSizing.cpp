/*
 * Adjusts window rectangles so that the client area keeps a given width to height ratio.
 * KeepAspectWhileSizing does the arithmetic for a known edge. KeepAspectAfterResize serves callers
 * that have only the sizes before and after: it infers the edge with EdgeOfResize and passes a
 * frame of zero thickness.
 */
#include "engine/app/WindowSizing.h"

#include "engine/core/ScalarMath.h"

#include <cmath>

namespace Brimsel {

SizingRect KeepAspectWhileSizing(SizingEdge edge, const SizingRect& proposed, const SizingRect& frame, float ratio)
{
    // A zero, negative, infinite or NaN ratio leaves the rectangle as proposed and keeps the
    // division below from using it.
    if (!std::isfinite(ratio) || !(ratio > 0.0f))
        return proposed;
    const float inverse = 1.0f / ratio;

    // The frame comes off first because the ratio applies to the client area alone; the return
    // adds it back.
    std::int32_t left = proposed.left + frame.left;
    std::int32_t top = proposed.top + frame.top;
    std::int32_t right = proposed.right - frame.right;
    std::int32_t bottom = proposed.bottom - frame.bottom;
    const std::int32_t width = right - left;
    const std::int32_t height = bottom - top;

    switch (edge) {
    case SizingEdge::Left:
    // A side edge sets the width and the height follows: at ratio 2, a width of 800 gives a height
    // of 400.
    case SizingEdge::Right: bottom = top + TruncateToInt32(static_cast<float>(width) * inverse); break;
    case SizingEdge::Top:
    case SizingEdge::Bottom: right = left + TruncateToInt32(static_cast<float>(height) * ratio); break;
    case SizingEdge::TopLeft:
    case SizingEdge::TopRight:
    case SizingEdge::BottomLeft:
    case SizingEdge::BottomRight: {
        // A box taller than the ratio keeps its height, a wider one its width.
        const bool taller = width > 0 ? inverse < static_cast<float>(height) / static_cast<float>(width) : height > 0;
        // The box grows to fit the ratio, never shrinks: at ratio 2, 400 x 300 is taller and
        // becomes 600 x 300, while 800 x 300 becomes 800 x 400.
        const std::int32_t newWidth = taller ? TruncateToInt32(static_cast<float>(height) / inverse) : width;
        const std::int32_t newHeight = taller ? height : TruncateToInt32(static_cast<float>(width) * inverse);
        // Dragging a top corner moves the top and leaves the bottom fixed; left and right follow
        // the same rule below.
        if (edge == SizingEdge::TopLeft || edge == SizingEdge::TopRight)
            top = bottom - newHeight;
        else
            bottom = top + newHeight;
        if (edge == SizingEdge::TopLeft || edge == SizingEdge::BottomLeft)
            left = right - newWidth;
        else
            right = left + newWidth;
        break;
    }
    case SizingEdge::None: break;
    }
    return SizingRect{left - frame.left, top - frame.top, right + frame.right, bottom + frame.bottom};
}

SizingEdge EdgeOfResize(const ClientSize& before, const ClientSize& after)
{
    const bool widthChanged = before.width != after.width;
    const bool heightChanged = before.height != after.height;
    if (widthChanged && heightChanged)
        return SizingEdge::BottomRight;
    if (widthChanged)
        return SizingEdge::Right;
    if (heightChanged)
        return SizingEdge::Bottom;
    return SizingEdge::None;
}

ClientSize KeepAspectAfterResize(const ClientSize& before, const ClientSize& after, float ratio)
{
    // At ratio 2, going from 800 x 400 to 1000 x 400 counts as a right-edge drag and yields 1000 x
    // 500. An unchanged size maps to None and comes back as it was.
    const SizingRect kept =
        KeepAspectWhileSizing(EdgeOfResize(before, after), SizingRect{0, 0, after.width, after.height}, {}, ratio);
    return ClientSize{kept.right - kept.left, kept.bottom - kept.top};
}

}  // namespace Brimsel
