// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QTableView;

// The sweep's result is declared only: moc reads this header, and the core's date header
// first reached through <compare> is more than it parses.
namespace winnow {
struct SweepResult;
} // namespace winnow

namespace winnow::gui {

class DatedValuesWidget;
class SweepTableModel;

// The result of a sweep: the table of its dates (through a model), the summary's lines (with
// the survivorship warning when it is due, and a note when the sweep was paused), the picks per
// date and the compounded returns as charts drawn through the core's layouts, each saved as a
// PNG or SVG picture from its context menu, and the table exported to XLSX as the batch tool's
// --xlsx writes it.
class SweepWindow : public QWidget {
    Q_OBJECT

public:
    SweepWindow(std::shared_ptr<const SweepResult> result, const std::string &screenName, int hold,
                int every, QWidget *parent = nullptr);

    const SweepResult &result() const { return *m_result; }
    QTableView *table() const { return m_table; }
    QString summaryText() const;
    DatedValuesWidget *picksChart() const { return m_picksChart; }
    DatedValuesWidget *compoundedChart() const { return m_compoundedChart; }

    // Writes the table to an XLSX workbook; the problem, or empty when written.
    QString exportXlsx(const QString &path) const;
    // Asks for the workbook's file (through chooseSaveFile) and writes it; false when not
    // written, a failed write said in a message box.
    bool exportXlsx();

    // The file dialog of the export; tests replace it.
    std::function<QString(const QString &proposal, const QString &filter)> chooseSaveFile;

private:
    std::shared_ptr<const SweepResult> m_result;
    std::string m_screenName;
    QLabel *m_summary = nullptr;
    QTableView *m_table = nullptr;
    SweepTableModel *m_model = nullptr;
    DatedValuesWidget *m_picksChart = nullptr;
    DatedValuesWidget *m_compoundedChart = nullptr;
};

} // namespace winnow::gui
