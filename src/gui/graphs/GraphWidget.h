// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/ChartData.h"
#include "graphs/GraphView.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QScrollBar;

namespace winnow {
class GraphSession;
class UserInteraction;
} // namespace winnow

namespace winnow::gui {

// The graph view of a chart window: the graph over a horizontal scroll bar. The whole graph
// is painted into a backing image when the view is created, resized, scrolled or reset; the
// cursor, the drawn lines and their handles are then drawn into that image in inverting mode
// (raster XOR), so drawing them again erases them, and the screen shows the image.
class GraphWidget : public QWidget {
    Q_OBJECT

public:
    GraphWidget(ChartData chart, GraphSession &session, UserInteraction &user,
                QWidget *parent = nullptr);
    ~GraphWidget() override;

    GraphView &view() { return *m_view; }
    const GraphView &view() const { return *m_view; }
    QScrollBar *scrollBar() const { return m_scrollBar; }
    // The backing image as the screen shows it.
    const QImage &image() const { return m_image; }
    // The client area of the graph: the widget less the scroll bar.
    QSize graphSize() const;
    // The smallest widget, whose graph area is the smallest the charts lay out.
    static QSize smallestSize();

    // Paints the whole graph again (a reset request is answered here).
    void repaintGraph();
    // The wheel zooms a time series (Shift and the wheel pan it), and so does a drag across its
    // time axis, to the dragged dates; + and - zoom, 0 resets.
    void zoom(double factor);
    void resetZoom();

    // A picture of the chart at the graph's size, cursor left out.
    QImage picture() const;
    std::string svgDocument() const;
    // Writes the picture as PNG or the SVG document, through a temporary file in the same
    // directory. Returns false and sets errorText when the file could not be written.
    bool savePng(const QString &path, QString &errorText) const;
    bool saveSvg(const QString &path, QString &errorText) const;

    // Asks for the file a picture is saved to: the proposed name and the file filter; an empty
    // text cancels. The default shows the file dialog.
    std::function<QString(const QString &proposal, const QString &filter)> chooseSaveFile;

signals:
    // The view was clicked and is the active graph now.
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    template <typename Drawing> void drawInverted(Drawing drawing);
    void scrollRequested(int action);
    void scrollThumbReleased();
    void applyScroll(ScrollRequest request, int thumbPosition = 0);
    void savePicture(bool svg);

    UserInteraction &m_user;
    std::unique_ptr<GraphView> m_view;
    QScrollBar *m_scrollBar = nullptr;
    QImage m_image;
};

} // namespace winnow::gui
