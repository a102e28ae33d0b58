#pragma once

#include <QDialog>

class QPlainTextEdit;

// "test result": the gateway's reply to the test console, shown as it came,
// to read and copy; "OK" closes it.
class TestResult : public QDialog {
    Q_OBJECT

public:
    explicit TestResult(const QString& replyText, QWidget* parent = nullptr);

private:
    QPlainTextEdit* reply_;
};
