// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddIssuesDialog.h"

#include "DialogButton.h"
#include "DialogWidgets.h"
#include "ProgramContext.h"
#include "app/DataType.h"

#include <QFontMetrics>
#include <QVBoxLayout>
#include <algorithm>

namespace winnow::gui {

AddIssuesDialog::AddIssuesDialog(ProgramContext &context, QWidget *parent)
    : QDialog(parent)
    , m_controller(context.application(), context.settings(), context.import()) {
    setObjectName(QStringLiteral("AddIssuesDialog"));
    setWindowTitle(QStringLiteral("Add Issues"));
    // A small box: a title bar with a close button only, and wide enough that the window
    // manager need not cut the title (its bold font and buttons take room of their own).
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle());
    setMinimumWidth(std::max(200, titleWidth * 2 + 110));

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    for (const AddIssuesController::Button &entry : AddIssuesController::buttons()) {
        auto *button = new DialogButton(QString::fromLatin1(entry.caption), this);
        button->setObjectName(QStringLiteral("dataType%1").arg(dataTypeNumber(entry.dataType)));
        button->setMinimumSize(150, 30);
        const DataType dataType = entry.dataType;
        connect(button, &QPushButton::clicked, this, [this, dataType] {
            m_controller.chooseDataType(dataType);
            accept();
        });
        layout->addWidget(button);
    }
    auto *close = new DialogButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("close"));
    close->setMinimumSize(150, 30);
    connect(close, &QPushButton::clicked, this, [this] { reject(); });
    layout->addSpacing(4);
    layout->addWidget(close);
}

// Escape and the window's close box arrive here as well as the Close button, so the controller
// learns of these dismissals before QDialog ends the modal loop.
void AddIssuesDialog::reject() {
    m_controller.close();
    QDialog::reject();
}

} // namespace winnow::gui
