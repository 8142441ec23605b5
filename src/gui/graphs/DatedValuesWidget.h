// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

// The chart's types are declared only: moc reads this header, and the core's date header
// first reached through <compare> is more than it parses.
namespace winnow {
struct DatedValuesChart;
struct DatedValuesPlot;
} // namespace winnow

namespace winnow::gui {

// A date series chart on the screen: the core's layout drawn through the chart canvas, a
// cursor that follows the mouse with the read-out of the date under it, and the picture saved
// as PNG or SVG from the context menu, as the graph views save theirs.
class DatedValuesWidget : public QWidget {
    Q_OBJECT

public:
    explicit DatedValuesWidget(DatedValuesChart chart, QWidget *parent = nullptr);
    ~DatedValuesWidget() override;

    const DatedValuesChart &chart() const { return *m_chart; }
    // The date under the cursor (-1: none) and its read-out.
    int cursorPoint() const { return m_cursor; }
    QString readOut() const;
    // Moves the cursor to the date nearest x, as the mouse does, or to a date (a row of the
    // table beside the chart).
    void moveCursorTo(int x);
    void setCursorPoint(int point);

    // The chart without the cursor, at the widget's size, as a picture and as an SVG document
    // measured as the screen measures.
    QImage picture() const;
    std::string svgDocument() const;
    bool savePng(const QString &path, QString &errorText) const;
    bool saveSvg(const QString &path, QString &errorText) const;
    // Asks for a file (through chooseSaveFile) and saves the picture; false when not saved,
    // a failed write said in a message box.
    bool savePicture(bool svg);

    // The file dialog of the save commands; tests replace it.
    std::function<QString(const QString &proposal, const QString &filter)> chooseSaveFile;

    QSize sizeHint() const override { return {520, 300}; }
    QSize minimumSizeHint() const override { return {240, 160}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::unique_ptr<DatedValuesChart> m_chart;
    std::unique_ptr<DatedValuesPlot> m_plot;
    int m_cursor = -1;
};

} // namespace winnow::gui
