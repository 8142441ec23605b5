#include "graphs/PanelScale.h"

#include "engine/NumberText.h"
#include "graphs/GraphLayout.h"

namespace winnow {

PanelBounds PanelBounds::widened(float maximum, float minimum, float widening) {
    if (maximum == minimum)
        maximum += widening;
    return {maximum, minimum};
}

int PanelBounds::yOf(float value, int top, int height) const {
    float scaled = (Maximum - value) / (Maximum - Minimum) * static_cast<float>(height);
    return toPixel(static_cast<double>(static_cast<float>(top) + scaled));
}

void drawRightScale(Canvas &canvas, int rightEdge, int y0, int y1, float maximum, int decimals) {
    canvas.drawLine(rightEdge, y0, rightEdge + 3, y0);
    canvas.drawText(rightEdge + 1, y0 + 1, formatFixed(maximum, decimals, 8));
    const int middle = (y0 + y1) / 2;
    canvas.drawLine(rightEdge, middle, rightEdge + 3, middle);
    canvas.drawText(rightEdge + 1, middle + 1, formatFixed(maximum / 2.0f, decimals, 8));
}

} // namespace winnow
