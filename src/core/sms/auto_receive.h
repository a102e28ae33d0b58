#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "sms/sms_box.h"

class Session;

// Where new messages that an automatic fetch brought are announced: the
// window's desktop notification, or a test's recording.
class ArrivalNotifier {
public:
    virtual ~ArrivalNotifier() = default;
    // `rows`: the new messages, oldest first.
    virtual void MessagesArrived(const std::vector<SmsBoxRow>& rows) = 0;
};

// Fetches a box on its own at an interval, as "recv" does (the same request,
// files and begin time), while it is on and the console is connected. A
// failed fetch tells no operator: it goes to the run log and to
// FetchFailed, and the next interval tries again.
class AutoReceive : public QObject {
    Q_OBJECT

public:
    static constexpr int kLeastSeconds = 10;
    static constexpr int kMostSeconds = 3600;
    static constexpr int kDefaultSeconds = 30;

    AutoReceive(Session& session, SmsBox& box, ArrivalNotifier& arrivals, QObject* parent = nullptr);

    // Seconds between fetches, kept between kLeastSeconds and kMostSeconds.
    void SetInterval(int seconds);
    int Interval() const { return seconds_; }
    // On, it fetches at once and then at every interval.
    void SetOn(bool on);
    bool On() const { return timer_.isActive(); }
    // While `busy` holds (the operator's own operation on the box waits),
    // an interval passes without a fetch. `begin` runs as a fetch starts and
    // its result when it ends, so the page can wait as for its own "recv".
    void SetPageWait(std::function<bool()> busy, std::function<std::function<void()>()> begin);

    // One fetch now, unless the console is not connected, the page is busy
    // or a fetch already waits.
    void FetchNow();

Q_SIGNALS:
    // The post error or the refused reply is in the run log.
    void FetchFailed();
    void FetchSucceeded(int newMessages);

private:
    Session& session_;
    SmsBox& box_;
    ArrivalNotifier& arrivals_;
    QTimer timer_;
    int seconds_ = kDefaultSeconds;
    bool waiting_ = false;
    std::function<bool()> busy_;
    std::function<std::function<void()>()> beginWait_;
};
