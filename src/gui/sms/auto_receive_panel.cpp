/*
 * Builds the auto-receive row, a check box that turns AutoReceive on and off and a spin box for
 * its interval in seconds, which is kept in remembered settings under one key. AutoReceive reports
 * each fetch's outcome, which becomes the Note signal. As this panel's ArrivalNotifier, it also
 * hands new rows back. Rows that arrive while the page is hidden add to an unread count, and an
 * event filter on the page resets that count when the page is shown.
 */
#include "auto_receive_panel.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "app/desktop_notifications.h"
#include "device/remembered_settings.h"
#include "session.h"
#include "window_texts.h"

namespace {
constexpr char kSecondsKey[] = "autoReceiveSeconds";
}  // namespace

AutoReceivePanel::AutoReceivePanel(Session& session, SmsBox& box, QWidget& page, std::function<bool()> busy,
                                   std::function<std::function<void()>()> beginWait)
    : page_(page),
      on_(new QCheckBox(Text(kAutoRecvBox))),
      seconds_(new QSpinBox),
      autoReceive_(session, box, *this, this) {
    seconds_->setRange(AutoReceive::kLeastSeconds, AutoReceive::kMostSeconds);
    // The range is set first so that setValue clamps a remembered value outside it, and the
    // interval passed on next is always within the bounds AutoReceive gives.
    seconds_->setValue(RememberedSettings().value(kSecondsKey, AutoReceive::kDefaultSeconds).toInt());
    autoReceive_.SetInterval(seconds_->value());
    autoReceive_.SetPageWait(std::move(busy), std::move(beginWait));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(on_);
    row->addWidget(seconds_);
    row->addWidget(new QLabel(Text(kSecondsUnit)));

    connect(on_, &QCheckBox::toggled, &autoReceive_, &AutoReceive::SetOn);
    connect(seconds_, &QSpinBox::valueChanged, this, [this](int seconds) {
        autoReceive_.SetInterval(seconds);
        RememberedSettings().setValue(kSecondsKey, seconds);
    });
    connect(&autoReceive_, &AutoReceive::FetchFailed, this, [this, &session] {
        Q_EMIT Note(Text(kAutoRecvFailedNote).arg(session.Clock()().toString(QStringLiteral("HH:mm:ss"))));
    });
    connect(&autoReceive_, &AutoReceive::FetchSucceeded, this, [this] { Q_EMIT Note(QString()); });
    page_.installEventFilter(this);
}

bool AutoReceivePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &page_ && event->type() == QEvent::Show) SetUnread(0);
    return false;
}

void AutoReceivePanel::MessagesArrived(const std::vector<SmsBoxRow>& rows) {
    // Only rows that arrive while the page is hidden count: 3 unread and 2 new rows make 5, while
    // rows seen on a visible page leave the count as it is.
    if (!page_.isVisible()) SetUnread(unread_ + int(rows.size()));
    DesktopArrivals().MessagesArrived(rows);
}

void AutoReceivePanel::SetUnread(int unread) {
    if (unread == unread_) return;
    unread_ = unread;
    Q_EMIT UnreadChanged(unread);
}
