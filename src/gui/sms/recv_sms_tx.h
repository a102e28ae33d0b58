#pragma once

#include <QWidget>

// The "SMS Sending Box" page.
class RecvSms_Tx : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Run once by the main window when it creates the page; the box file is
    // loaded here when the page gets its list.
    void Initialise() {}
};
