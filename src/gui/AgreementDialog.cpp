// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgreementDialog.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace winnow::gui {

namespace {

// Builds the notice window once, in the constructor, from two static texts and a few labels;
// nothing changes in it afterwards. The widgets sit in a bordered frame that an outer layout
// stretches over the whole dialog, and a grid inside the frame places them. The two long texts
// share one helper, so wrapping, sunken border and margin stay alike. Control then rests with the
// OK button, whose handler ends the dialog through accept().
QLabel *makePanel(const QString &text, const QString &name, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMargin(6);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

// The adjacent literals join into one string, which is the key for translations: changing a single
// word makes existing translations of the whole text miss.
QString AgreementDialog::agreementText() {
    return tr("Agreement. Winnow! is licensed to you, not sold. You may install it on your "
              "own computers, keep copies for backup and give unchanged copies to others free "
              "of charge. You may not sell it, rent it out or hand on changed copies as the "
              "original. The program comes as it is, with no promise that it suits your "
              "purpose or is free of errors, and its authors are not liable for any loss that "
              "comes from using it. Clicking OK means you accept these terms.");
}

QString AgreementDialog::warningText() {
    return tr("Warning. Winnow! computes statistics from the price data you give it. It gives "
              "no investment advice: its signals, rankings and filters are no recommendation "
              "to buy or sell any security. Check your data, make your own decisions, and ask "
              "a qualified adviser when in doubt.");
}

// Widgets are children of the frame or the dialog, so Qt deletes them with it.
AgreementDialog::AgreementDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("AgreementDialog"));
    setWindowTitle(tr("About Winnow!"));
    // With the modal flag set, a plain show() also blocks the other windows, yet returns to its
    // caller at once, unlike exec().
    setModal(true);

    // A popup with a modal frame: the frame stands in for the missing title bar.
    auto *frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame->setLineWidth(2);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *title = new QLabel(QStringLiteral("Winnow!\u00AE"), frame);
    title->setObjectName(QStringLiteral("productName"));
    QFont titleFont(QStringLiteral("Times"), 28, QFont::Bold);
    titleFont.setItalic(true);
    title->setFont(titleFont);

    auto *platform = new QLabel(tr("for Linux"), frame);
    platform->setObjectName(QStringLiteral("platformNote"));
    auto *version = new QLabel(QStringLiteral("2.1"), frame);
    version->setObjectName(QStringLiteral("versionNote"));
    // Created without a parent; addLayout() below hands it to the grid. The leading stretch pushes
    // both notes down beside the foot of the title.
    auto *noteColumn = new QVBoxLayout;
    noteColumn->addStretch();
    noteColumn->addWidget(platform);
    noteColumn->addWidget(version);

    auto *agreement = makePanel(agreementText(), QStringLiteral("agreementText"), frame);
    auto *warning = makePanel(warningText(), QStringLiteral("warningText"), frame);
    // Scales the font the label already has, so 10 points become 9. This must come before the
    // height is measured below.
    QFont smaller = warning->font();
    smaller.setPointSizeF(smaller.pointSizeF() * 0.9);
    warning->setFont(smaller);

    auto *bottom = new QLabel(
        tr("Start with Input / Add Issues to Document... to fill your first worksheet."), frame);
    bottom->setObjectName(QStringLiteral("bottomLine"));

    m_okButton = new QPushButton(QIcon(QStringLiteral(":/icons/about.svg")), tr("OK"), frame);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setIconSize(QSize(32, 30));
    m_okButton->setMinimumSize(72, 56);
    m_okButton->setToolTip(tr("Click OK if you accept the agreements"));
    // Enter presses the default button, so it takes the same path as a click, beep included.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, [this] {
        QApplication::beep();
        accept();
    });

    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->addWidget(title, 0, 0);
    grid->addLayout(noteColumn, 0, 1);
    grid->addWidget(agreement, 1, 0);
    grid->addWidget(warning, 2, 0);
    // Spans rows 1 and 2 of the second column, centred beside both texts.
    grid->addWidget(m_okButton, 1, 1, 2, 1, Qt::AlignCenter);
    grid->addWidget(bottom, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(2, 2);

    // The texts wrap at a fixed width, and the dialog takes the height they need.
    constexpr int TextWidth = 430;
    // The height of a wrapped label depends on its width, so the width is fixed first and the
    // height asked for that same width. SetFixedSize then holds the dialog at its size hint.
    agreement->setFixedWidth(TextWidth);
    warning->setFixedWidth(TextWidth);
    agreement->setMinimumHeight(agreement->heightForWidth(TextWidth));
    warning->setMinimumHeight(warning->heightForWidth(TextWidth));
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace winnow::gui
