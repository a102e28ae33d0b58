/*
 * Keeps the main window's bottom line current. Show redraws it when the connection's status
 * changes, when a note is set, and on every tick of a half-second timer. With no exchange waiting
 * it shows the connection status and any note; while one waits, it shows what waits, the elapsed
 * seconds and a Cancel button.
 */
#include "connection_status_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "api/exchange_queue.h"
#include "device/device_connection.h"
#include "window_texts.h"

namespace {
// Half a second, so the seconds shown lag a running wait by at most that much.
constexpr int kRefreshMs = 500;
}

ConnectionStatusLine::ConnectionStatusLine(DeviceConnection& connection, ExchangeQueue& exchanges,
                                           QWidget* parent)
    : QWidget(parent),
      connection_(connection),
      exchanges_(exchanges),
      text_(new QLabel),
      cancel_(new QPushButton(Text(kCancelButton))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_, 1);
    layout->addWidget(cancel_);
    // A cancelled exchange ends as a failed one, with the same message.
    connect(cancel_, &QPushButton::clicked, this, [this] { exchanges_.Cancel(); });
    connect(&connection_, &DeviceConnection::StatusChanged, this, &ConnectionStatusLine::Show);
    // The seconds of a wait, and a wait that just began.
    ticker_.setInterval(kRefreshMs);
    connect(&ticker_, &QTimer::timeout, this, &ConnectionStatusLine::Show);
    ticker_.start();
    // Fills the line at once rather than at the first tick.
    Show();
}

void ConnectionStatusLine::Show() {
    const std::optional<ExchangeQueue::Wait> wait = exchanges_.Current();
    cancel_->setVisible(wait.has_value());
    if (!wait) {
        // A note follows the status after a middle dot, as in "status · note".
        text_->setText(note_.isEmpty() ? connection_.StatusText()
                                       : connection_.StatusText() + QStringLiteral(" \u00B7 ") + note_);
        return;
    }
    // Whole seconds, truncated: a wait begun 1.7 s ago reads 1 s.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - wait->since);
    text_->setText(Text(kWaitStatus).arg(wait->what).arg(seconds.count()));
}

void ConnectionStatusLine::SetNote(const QString& note) {
    // Redraws at once instead of waiting for the next tick.
    note_ = note;
    Show();
}
