#pragma once

#include <QWidget>

#include "app/waiting_buttons.h"

class FilteredMessageList;
class QPlainTextEdit;
class Session;
class SmsBox;
struct SmsBoxKind;

// A local box of SMS fetched from the gateway, newest on top: the received box
// and the sent box are this one page over their own kind of box. Every button
// first insists on a connection.
class SmsBoxPage : public QWidget {
    Q_OBJECT

public:
    SmsBoxPage(Session& session, const SmsBoxKind& kind, QWidget* parent = nullptr);

    // Run once by the main window when it creates the page: loads the box file.
    void Initialise();

private:
    void OnEmpty();
    void OnDelete();
    void OnForward();
    void OnReply();
    void OnRecv();
    void ShowSelected();

    Session& session_;
    SmsBox* box_;
    FilteredMessageList* list_;
    QPlainTextEdit* selection_;
    WaitingButtons wait_;
};
