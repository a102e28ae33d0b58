#pragma once

#include <QWidget>
#include <functional>

#include "sms/auto_receive.h"

class QCheckBox;
class QEvent;
class QSpinBox;
class Session;

// The received box page's "auto recv every [N] s": while ticked, the box
// fetches on its own at that interval (N remembered between runs). New
// messages go to the desktop's notifications and count as unread until the
// page is shown.
class AutoReceivePanel : public QWidget, private ArrivalNotifier {
    Q_OBJECT

public:
    // `page` shows the box; `busy` and `beginWait` are its own wait.
    AutoReceivePanel(Session& session, SmsBox& box, QWidget& page, std::function<bool()> busy,
                     std::function<std::function<void()>()> beginWait);

    int Unread() const { return unread_; }

Q_SIGNALS:
    void UnreadChanged(int unread);
    // What the status line says after an automatic fetch: when the last one
    // failed, or nothing once one went through.
    void Note(const QString& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MessagesArrived(const std::vector<SmsBoxRow>& rows) override;
    void SetUnread(int unread);

    QWidget& page_;
    QCheckBox* on_;
    QSpinBox* seconds_;
    AutoReceive autoReceive_;
    int unread_ = 0;
};
