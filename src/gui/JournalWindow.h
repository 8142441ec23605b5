// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace winnow::gui {

// The journal of screen runs: the runs of each screen, the chosen run's issues marked "New",
// "Kept" or "Dropped" against the screen's run before, with each issue's streak, and one
// issue's history across every screen. The journal is opened for each question and closed
// again, so that screen runs elsewhere record meanwhile; a double click on a run asks for it
// as a worksheet (runOpenRequested).
class JournalWindow : public QWidget {
    Q_OBJECT

public:
    explicit JournalWindow(std::filesystem::path journalPath, QWidget *parent = nullptr);

    // Reads the screens and their runs again, keeping the screen shown.
    void refresh();

    const std::filesystem::path &journalPath() const { return m_journalPath; }
    QComboBox *screenBox() const { return m_screens; }
    QTableWidget *runTable() const { return m_runs; }
    QTableWidget *issueTable() const { return m_issues; }
    QLineEdit *symbolBox() const { return m_symbol; }
    QTableWidget *historyTable() const { return m_history; }
    QLabel *historySummary() const { return m_historySummary; }
    QLabel *statusLine() const { return m_status; }

signals:
    void runOpenRequested(qint64 run);

private:
    void showScreen();
    void showRun(std::int64_t run);
    void showSymbol();
    void showProblem(const QString &text);

    std::filesystem::path m_journalPath;
    QComboBox *m_screens = nullptr;
    QTableWidget *m_runs = nullptr;
    QTableWidget *m_issues = nullptr;
    QLineEdit *m_symbol = nullptr;
    QTableWidget *m_history = nullptr;
    QLabel *m_historySummary = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace winnow::gui
