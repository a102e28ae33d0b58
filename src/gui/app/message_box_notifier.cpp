#include "message_box_notifier.h"

#include <QApplication>
#include <QMessageBox>

#include "modal_runner.h"
#include "window_texts.h"

void MessageBoxNotifier::Notify(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, Text(kAppName), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Texts can carry a gateway's reply; never read them as markup.
    box.setTextFormat(Qt::PlainText);
    ModalRunner::Run(box);
}
