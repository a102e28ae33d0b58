#pragma once

#include <QWidget>

class QComboBox;
class Session;

// The "USSD Box" page: the gateway's USSD records of one port at a time.
class RecvUssd : public QWidget {
    Q_OBJECT

public:
    explicit RecvUssd(Session& session, QWidget* parent = nullptr);

    // Run when the page is created and again after every connect attempt, so
    // that the port selector follows the port count just read: "1" to the
    // count for a gateway of 4, 8, 16 or 32 ports, the first one selected;
    // empty for any other count.
    void Initialise();

private:
    Session& session_;
    QComboBox* port_;
};
