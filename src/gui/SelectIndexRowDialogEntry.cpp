#include "DialogEntryPoints.h"
#include "PlaceholderDialog.h"
#include "WorksheetDocumentHost.h"
#include "WorksheetView.h"

namespace winnow::gui {

// Until the Select Row dialog comes, the command says how the index row is marked by hand.
void showSelectIndexRowDialog(QWidget *parent, ProgramContext &, WorksheetView &view) {
    PlaceholderDialog dialog(
        QObject::tr("Select Row"),
        QObject::tr("<p>The Select Row dialog asks which row of %1 is the index row.</p>"
                    "<p>Meanwhile, double-click the heading of the index issue's row and type "
                    "<b>index</b>.</p>")
            .arg(QString::fromStdString(view.document().title()).toHtmlEscaped()),
        parent);
    dialog.exec();
}

} // namespace winnow::gui
