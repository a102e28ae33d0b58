#pragma once

#include <QWidget>
#include <functional>

#include "app/waiting_buttons.h"

class FilteredMessageList;
class QComboBox;
class QPlainTextEdit;
class Session;
class UssdBox;

// The "USSD Box" page: the gateway's USSD records of one port at a time,
// fetched on demand. "recv" and "Delete" first insist on a connection.
class RecvUssd : public QWidget {
    Q_OBJECT

public:
    explicit RecvUssd(Session& session, QWidget* parent = nullptr);
    // The page's end: port 1, where the next run starts, starts from the beginning.
    ~RecvUssd() override;

    // Run when the page is created and again after every connect attempt, so
    // that the port selector follows the port count just read: "1" to the
    // count for a gateway of 4, 8, 16 or 32 ports, the first one selected;
    // empty for any other count. The box port, its rows and the begin-time
    // files stay as they are until the operator chooses a port.
    void Initialise();

private:
    void ChangePort(int index);
    void OnRecv();
    void OnDelete();
    void ShowSelected();
    // Until the returned function runs: no button, and no other port.
    std::function<void()> BeginWait();

    Session& session_;
    UssdBox* box_;
    FilteredMessageList* list_;
    QComboBox* port_;
    QPlainTextEdit* selection_;
    WaitingButtons wait_;
};
