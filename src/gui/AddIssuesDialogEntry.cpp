#include "DialogEntryPoints.h"
#include "PlaceholderDialog.h"
#include "ProgramContext.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"

#include <QDir>

namespace winnow::gui {

// Until the import dialogs come, the command shows where each data type's issues would be
// listed from.
void showAddIssuesDialog(QWidget *parent, ProgramContext &context, WorksheetView &view) {
    const ApplicationState &application = context.application();
    const auto directory = [&](const char *name) {
        return QDir::toNativeSeparators(
            QString::fromStdString((application.programDirectory / name).string()));
    };
    const QString text =
        QObject::tr("<p>The Add Issues dialog lists the issues of a data directory and adds "
                    "them to the worksheet %1, one row each.</p>"
                    "<p>It would list the MetaStock issues of %2, the Computrac issues of %3, "
                    "the ASCII files of %4 and the Excel files of %5.</p>")
            .arg(QString::fromStdString(view.document().title()).toHtmlEscaped(),
                 directory("MS").toHtmlEscaped(), directory("CPT").toHtmlEscaped(),
                 directory("ASCII").toHtmlEscaped(), directory("EXCEL").toHtmlEscaped());
    PlaceholderDialog dialog(QObject::tr("Add Issues"), text, parent);
    dialog.exec();
}

} // namespace winnow::gui
