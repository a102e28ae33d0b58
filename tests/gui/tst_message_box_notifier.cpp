/*
 * Checks that MessageBoxNotifier shows each notified text in its own QMessageBox with the same
 * caption, the text as a plain-text label, a single OK button and no icon. One read handler is
 * queued on the DialogOperator per expected box, before the notifier exists. Each handler records
 * what its box shows and then closes it with OK.
 */
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

#include "app/message_box_notifier.h"
#include "dialog_operator.h"

class MessageBoxNotifierTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsEachTextInAPlainBoxWithOneOkButton() {
        DialogOperator dialogs;
        QStringList labels;
        QList<QMessageBox::StandardButtons> buttons;
        QList<QMessageBox::Icon> icons;
        const auto read = [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QVERIFY(box->isVisible());
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                // Counts only a label that shows the box's own text in plain format, so a box that
                // rendered the markup text as rich text would leave `labels` one short.
                if (label->text() == box->text() && label->textFormat() == Qt::PlainText)
                    labels << label->text();
            }
            buttons << box->standardButtons();
            icons << box->icon();
            Click(QStringLiteral("OK"))(dialog);
            QVERIFY(!box->isVisible());
        };
        dialogs.Queue(read);
        dialogs.Queue(read);
        MessageBoxNotifier notifier;

        notifier.Notify(QStringLiteral("Failed to connect the device!"));
        // A text from a gateway is shown as it is, never as markup.
        notifier.Notify(QStringLiteral("<b>ok</b> & \"more\""));

        QCOMPARE(dialogs.Captions(), QStringList({"Vuvozaz", "Vuvozaz"}));
        QCOMPARE(labels, QStringList({"Failed to connect the device!", "<b>ok</b> & \"more\""}));
        QCOMPARE(buttons, QList<QMessageBox::StandardButtons>({QMessageBox::Ok, QMessageBox::Ok}));
        QCOMPARE(icons, QList<QMessageBox::Icon>({QMessageBox::NoIcon, QMessageBox::NoIcon}));
    }
};

QTEST_MAIN(MessageBoxNotifierTest)
#include "tst_message_box_notifier.moc"
