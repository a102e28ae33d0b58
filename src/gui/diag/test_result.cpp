/*
 * Builds a dialog that shows a reply text read-only in a scrolling box, with a centred OK button
 * under it; OK accepts the dialog and closes it.
 */
#include "test_result.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/button_row.h"
#include "window_texts.h"

TestResult::TestResult(const QString& replyText, QWidget* parent)
    : QDialog(parent), reply_(new QPlainTextEdit) {
    setWindowTitle(Text(kTestResultCaption));
    // Read-only, so nothing can be typed: the whole reply is shown, however long.
    reply_->setReadOnly(true);
    reply_->setPlainText(replyText);
    reply_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Reads the title set above, so a screen reader names the box after the window; placed before
    // setWindowTitle, the name would be empty.
    reply_->setAccessibleName(windowTitle());

    auto* ok = new QPushButton(Text(kOkButton));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(reply_);
    layout->addLayout(CenteredButtonRow({ok}));
    resize(480, 360);
}
