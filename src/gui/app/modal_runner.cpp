/*
 * Routes every modal dialog and file choice through one place. Run either enters the dialog's own
 * modal loop, or, once a test has set a handler, shows the dialog, lets the handler act on it and
 * closes whatever it left open. Both file pickers first use up a name queued by SetNextFileName.
 * Without one, they build a QFileDialog and run it through Run.
 */
#include "modal_runner.h"

#include <QFileDialog>
#include <optional>
#include <utility>

namespace {
// Empty until SetDialogHandler gives it a handler; while empty, Run uses the real modal loop.
ModalRunner::DialogHandler dialogHandler;
std::optional<QString> nextFileName;
}  // namespace

int ModalRunner::Run(QDialog& dialog) {
    if (!dialogHandler) return dialog.exec();
    // Preset so that a handler that only hides the dialog still yields Rejected.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    dialogHandler(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

QString ModalRunner::OpenFileName(QWidget* parent, const QString& caption, const QString& filter) {
    // std::exchange clears the queued name as it returns it, so it answers this one call only.
    if (nextFileName) return *std::exchange(nextFileName, std::nullopt);
    QFileDialog dialog(parent, caption, QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (Run(dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

namespace {
// "csv" of "CSV (*.csv)".
QString SuffixOf(const QString& nameFilter) { return nameFilter.section(u'.', -1).chopped(1); }
}  // namespace

QString ModalRunner::SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                  const QString& filters) {
    if (nextFileName) return *std::exchange(nextFileName, std::nullopt);
    QFileDialog dialog(parent, caption, directory, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Starts with the suffix of the filter shown first; the connection below follows the
    // operator's later choice of filter.
    dialog.setDefaultSuffix(SuffixOf(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(filter)); });
    if (Run(dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}

void ModalRunner::SetDialogHandler(DialogHandler handler) {
    dialogHandler = std::move(handler);
}

void ModalRunner::SetNextFileName(const QString& fileName) {
    nextFileName = fileName;
}
