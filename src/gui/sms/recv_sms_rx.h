#pragma once

#include <QWidget>

// The "SMS Receiving Box" page.
class RecvSms_Rx : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Run once by the main window when it creates the page; the box file is
    // loaded here when the page gets its list.
    void Initialise() {}
};
