/*
 * Checks that ModalRunner hands each dialog it shows to a DialogOperator, which applies its queued
 * answers in order and records the captions it saw. Run returns the dialog's result. OpenFileName
 * first returns a name prepared with SetNextFileName without showing anything, then falls back to
 * a real file dialog.
 */
#include <QFileDialog>
#include <QtTest>

#include "app/modal_runner.h"
#include "dialog_operator.h"
#include "temp_work_dir.h"

class ModalRunnerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void runGivesTheResultTheOperatorLeft() {
        DialogOperator dialogs;
        dialogs.Queue([](QDialog& dialog) { dialog.accept(); });
        dialogs.Queue([](QDialog&) {});  // walks away from it
        QDialog accepted;
        QDialog leftOpen;
        accepted.setWindowTitle(QStringLiteral("first"));
        leftOpen.setWindowTitle(QStringLiteral("second"));

        QCOMPARE(ModalRunner::Run(accepted), int(QDialog::Accepted));
        // The second answer leaves the dialog open, yet Run still returns Rejected and the dialog
        // ends hidden.
        QCOMPARE(ModalRunner::Run(leftOpen), int(QDialog::Rejected));

        QVERIFY(!leftOpen.isVisible());
        QCOMPARE(dialogs.Captions(), QStringList({"first", "second"}));
    }

    void openFileNameTakesTheNextAnswerOnceThenAsks() {
        TempWorkDir dir;
        const QString chosen = dir.FilePath(QStringLiteral("numbers.txt"));
        // An empty file is created so the second answer has an existing file to select.
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        DialogOperator dialogs;
        QStringList filters;
        // The first answer records the dialog's name filters, to check that the filter string
        // reached it, and rejects, which gives an empty name.
        dialogs.Queue([&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            filters = files.nameFilters();
            files.reject();
        });
        dialogs.Queue([&](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            files.setDirectory(dir.Dir());
            files.selectFile(chosen);
            dialog.accept();
        });
        const QString caption = QStringLiteral("Import numbers");
        const QString filter = QStringLiteral("Text files (*.txt)");

        ModalRunner::SetNextFileName(QStringLiteral("/prepared/answer.txt"));
        QCOMPARE(ModalRunner::OpenFileName(nullptr, caption, filter),
                 QStringLiteral("/prepared/answer.txt"));
        // The prepared name is used once and no dialog is shown for it, so no caption is recorded.
        QCOMPARE(dialogs.Captions(), QStringList());

        QCOMPARE(ModalRunner::OpenFileName(nullptr, caption, filter), QString());
        QCOMPARE(filters, QStringList{filter});
        QCOMPARE(ModalRunner::OpenFileName(nullptr, caption, filter), chosen);
        QCOMPARE(dialogs.Captions(), QStringList({caption, caption}));
    }
};

QTEST_MAIN(ModalRunnerTest)
#include "tst_modal_runner.moc"
