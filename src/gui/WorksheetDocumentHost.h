#pragma once

#include "worksheet/SpreadsheetCommands.h"
#include "worksheet/WorksheetDocument.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <string>

namespace winnow::gui {

class ProgramContext;
class WorksheetView;

// One open worksheet: the core document (view options, active cell, title, modified mark)
// and the views showing it. Editing, format and option commands go through here to every
// view, and each view applies them to its own sheet.
class WorksheetDocumentHost : public QObject {
    Q_OBJECT

public:
    WorksheetDocumentHost(ProgramContext &context, QObject *parent = nullptr);

    WorksheetDocument &document() { return m_document; }
    const WorksheetDocument &document() const { return m_document; }

    void addView(WorksheetView *view);
    // Removes a closing view; the document deletes itself after its last view.
    void removeView(WorksheetView *view);
    QList<WorksheetView *> views() const;
    // The number shown after ":" in the window title when there are several windows: the
    // position of the view among the document's views, from 1.
    int windowNumber(const WorksheetView *view) const;
    // The title of a view's window: the document's title, with ":n" while it has several.
    QString windowTitle(const WorksheetView *view) const;

    // The flag behind a view option, and whether protection is on.
    bool optionFlag(SheetCommand option) const;
    bool protectionEnabled() const;

    // A view option command: toggles the flag (with the modified mark as the document rules
    // it) and puts the options onto every view's sheet.
    void toggleOption(SheetCommand option);

    // An editing or format command: applies it to the sheet of every view, each on its own
    // selection. The modified mark follows the command's rule. Returns the clipboard text
    // the issuing view's sheet gave (Cut, Copy).
    std::string broadcast(SheetCommand command, const SheetCommandArguments &arguments,
                          WorksheetView *origin);

    std::string title() const { return m_document.title(); }
    void setTitle(const std::string &title);
    bool isModified() const { return m_document.isModified(); }
    void setModified(bool modified);
    void setActiveCell(int row, int column) { m_document.setActiveCell(row, column); }

signals:
    // The options, the modified mark or the title changed.
    void stateChanged();

private:
    void updateWindowTitles();

    ProgramContext &m_context;
    WorksheetDocument m_document;
    QList<QPointer<WorksheetView>> m_views;
};

} // namespace winnow::gui
