// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/RecordingCanvas.h"

#include "graphs/Utf8Text.h"

#include <algorithm>
#include <utility>

namespace winnow {

// Stores each drawing call as an operation in a list and answers questions about that list. The
// setters change only the state in force; the draw calls fill in their coordinates or text and
// pass through record, which stamps that state on the operation and appends it. The list therefore
// keeps the drawing order, and a later setter does not alter what was stored before. The queries
// scan the list from its start and leave it unchanged.
RecordingCanvas::RecordingCanvas(int characterWidth, int characterHeight)
    : m_characterWidth(characterWidth)
    , m_characterHeight(characterHeight) {}

// Counts characters, not bytes: at the default width of 8, three letters are 24 wide even if one
// of them takes two bytes. Empty text has width 0 but the full height.
TextSize RecordingCanvas::textSize(std::string_view text) const {
    return {static_cast<int>(utf8CharacterCount(text)) * m_characterWidth, m_characterHeight};
}

void RecordingCanvas::drawLine(int x1, int y1, int x2, int y2) {
    CanvasOperation operation;
    operation.kind = CanvasOperation::Kind::Line;
    operation.x1 = x1;
    operation.y1 = y1;
    operation.x2 = x2;
    operation.y2 = y2;
    record(std::move(operation));
}

void RecordingCanvas::drawRectangle(int left, int top, int right, int bottom) {
    CanvasOperation operation;
    operation.kind = CanvasOperation::Kind::Rectangle;
    operation.x1 = left;
    operation.y1 = top;
    operation.x2 = right;
    operation.y2 = bottom;
    record(std::move(operation));
}

void RecordingCanvas::drawText(int x, int y, std::string_view text, bool opaque) {
    CanvasOperation operation;
    operation.kind = CanvasOperation::Kind::Text;
    operation.x1 = x;
    operation.y1 = y;
    // Copied, because the view may point into a temporary string that is gone after the call.
    operation.text = std::string(text);
    operation.opaque = opaque;
    record(std::move(operation));
}

// Overwrites the pen, brush and inverting mode of the operation it is given. The opaque flag is
// left alone, as it belongs to the single drawText call and not to the canvas state.
void RecordingCanvas::record(CanvasOperation operation) {
    operation.pen = m_pen;
    operation.brush = m_brush;
    operation.inverting = m_inverting;
    m_operations.push_back(std::move(operation));
}

std::vector<CanvasOperation> RecordingCanvas::operationsOf(CanvasOperation::Kind kind) const {
    std::vector<CanvasOperation> result;
    std::copy_if(m_operations.begin(), m_operations.end(), std::back_inserter(result),
                 [kind](const CanvasOperation &operation) { return operation.kind == kind; });
    return result;
}

std::vector<std::string> RecordingCanvas::texts() const {
    std::vector<std::string> result;
    for (const CanvasOperation &operation : m_operations) {
        if (operation.kind == CanvasOperation::Kind::Text)
            result.push_back(operation.text);
    }
    return result;
}

// The pointer leads into the stored list, so use it before the next draw call or clear, either of
// which can invalidate it.
const CanvasOperation *RecordingCanvas::findText(std::string_view prefix) const {
    for (const CanvasOperation &operation : m_operations) {
        if (operation.kind == CanvasOperation::Kind::Text && operation.text.starts_with(prefix))
            return &operation;
    }
    return nullptr;
}

// Replays inversion as a toggle: a shape drawn three times is added, removed and added again. Only
// whole shapes cancel, so two lines that partly overlap both stay, and pen and brush play no part
// in the comparison.
std::vector<CanvasOperation> RecordingCanvas::visibleInverted() const {
    // A shape is the same shape again when its kind and corners match; lines also when drawn
    // from the other end.
    auto sameShape = [](const CanvasOperation &a, const CanvasOperation &b) {
        if (a.kind != b.kind)
            return false;
        if (a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2)
            return true;
        return a.kind == CanvasOperation::Kind::Line && a.x1 == b.x2 && a.y1 == b.y2 &&
               a.x2 == b.x1 && a.y2 == b.y1;
    };
    std::vector<CanvasOperation> visible;
    for (const CanvasOperation &operation : m_operations) {
        if (!operation.inverting || operation.kind == CanvasOperation::Kind::Text)
            continue;
        // A line of length 0 draws nothing, on every canvas.
        if (operation.kind == CanvasOperation::Kind::Line && operation.x1 == operation.x2 &&
            operation.y1 == operation.y2)
            continue;
        // At most one copy of a shape is in the list at a time, so the first match is the only
        // one.
        auto found =
            std::find_if(visible.begin(), visible.end(),
                         [&](const CanvasOperation &shown) { return sameShape(shown, operation); });
        if (found != visible.end())
            visible.erase(found);
        else
            visible.push_back(operation);
    }
    return visible;
}

} // namespace winnow
