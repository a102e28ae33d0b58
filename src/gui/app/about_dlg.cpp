/*
 * Builds the fixed About box in the constructor: the application icon at 48 by 48 on the left, and
 * on the right the two text lines with the OK button at the bottom right.
 */
#include "about_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app_icon.h"
#include "window_texts.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(Text(kAboutCaption));

    auto* icon = new QLabel;
    icon->setPixmap(AppIcon().pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->addWidget(new QLabel(Text(kAboutVersionLine)));
    lines->addWidget(new QLabel(Text(kAboutSecondLine)));
    lines->addStretch();
    auto* ok = new QPushButton(Text(kOkButton));
    ok->setDefault(true);
    // As the default button, OK also answers Enter, and accept closes the dialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    lines->addWidget(ok, 0, Qt::AlignRight);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon);
    layout->addSpacing(12);
    layout->addLayout(lines);
    // SetFixedSize keeps the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
