#pragma once

#include <QTimer>
#include <QWidget>

class DeviceConnection;
class ExchangeQueue;
class QLabel;
class QPushButton;

// The line at the bottom of the main window: the connection, or what waits
// for the gateway and for how long, with "Cancel" to end the wait.
class ConnectionStatusLine : public QWidget {
    Q_OBJECT

public:
    ConnectionStatusLine(DeviceConnection& connection, ExchangeQueue& exchanges,
                         QWidget* parent = nullptr);

    // Said after the connection until replaced; empty for none.
    void SetNote(const QString& note);

private:
    void Show();

    DeviceConnection& connection_;
    ExchangeQueue& exchanges_;
    QLabel* text_;
    QPushButton* cancel_;
    QTimer ticker_;
    QString note_;
};
