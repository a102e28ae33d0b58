#pragma once

#include <QWidget>

#include "app/waiting_buttons.h"

class AutoReceivePanel;
class FilteredMessageList;
class QPlainTextEdit;
class Session;
class SmsBox;
struct SmsBoxKind;
struct SmsBoxRow;

// A local box of SMS fetched from the gateway, newest on top: the received box
// and the sent box are this one page over their own kind of box. Every button
// first insists on a connection.
class SmsBoxPage : public QWidget {
    Q_OBJECT

public:
    SmsBoxPage(Session& session, const SmsBoxKind& kind, QWidget* parent = nullptr);

    // Run once by the main window when it creates the page: loads the box file.
    void Initialise();
    // Selects the message `row` was read from, the newest such, shown
    // whatever the filter holds.
    void ShowMessage(const SmsBoxRow& row);

Q_SIGNALS:
    // The received box only: new messages its automatic fetch brought while
    // the page was hidden, and what the status line says of those fetches.
    void UnreadChanged(int unread);
    void AutoReceiveNote(const QString& note);

private:
    void OnEmpty();
    void OnDelete();
    void OnForward();
    void OnReply();
    void OnRecv();
    void ShowSelected();
    void AddAutoReceive();

    Session& session_;
    SmsBox* box_;
    FilteredMessageList* list_;
    AutoReceivePanel* autoReceive_ = nullptr;
    QPlainTextEdit* selection_;
    WaitingButtons wait_;
};
