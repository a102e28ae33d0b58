#pragma once

#include <QDialog>
#include <QString>
#include <functional>

// The one way the window layer runs a modal dialog or asks for a file, so that
// a test can stand in for the operator instead of blocking in a modal loop.
class ModalRunner {
public:
    // Acts on the shown dialog as an operator would: fills its controls and
    // clicks its buttons. A dialog still open when the handler returns is
    // closed as by its close box.
    using DialogHandler = std::function<void(QDialog&)>;

    // Runs `dialog` modally (or hands it to the handler) and returns its result.
    static int Run(QDialog& dialog);
    // The file the operator chose in a file-open dialog, or an empty text.
    static QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter);
    // The file the operator chose in a file-save dialog that starts in
    // `directory`, or an empty text. `filters` are "CSV (*.csv)" and the like,
    // separated by ";;": a name typed without a suffix gets the chosen one's.
    static QString SaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                const QString& filters);

    // Test seams. An empty handler brings back the real modal loop.
    static void SetDialogHandler(DialogHandler handler);
    // Answers the next OpenFileName or SaveFileName with `fileName` without
    // showing a dialog.
    static void SetNextFileName(const QString& fileName);
};
