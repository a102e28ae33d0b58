#include "connection_status_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "api/exchange_queue.h"
#include "device/device_connection.h"
#include "window_texts.h"

ConnectionStatusLine::ConnectionStatusLine(DeviceConnection& connection, ExchangeQueue& exchanges,
                                           QWidget* parent)
    : QWidget(parent), connection_(connection), text_(new QLabel), cancel_(new QPushButton(Text(kCancelButton))) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_, 1);
    layout->addWidget(cancel_);
    // A cancelled exchange ends as a failed one, with the same message.
    connect(cancel_, &QPushButton::clicked, this, [&exchanges] { exchanges.Cancel(); });
    connect(&connection_, &DeviceConnection::StatusChanged, this, &ConnectionStatusLine::Show);
    ticker_.setInterval(1000);
    connect(&ticker_, &QTimer::timeout, this, &ConnectionStatusLine::Show);
    Show();
}

void ConnectionStatusLine::Show() {
    text_->setText(connection_.StatusText());
    const bool waiting = connection_.Waiting();
    cancel_->setVisible(waiting);
    if (waiting && !ticker_.isActive()) ticker_.start();
    if (!waiting) ticker_.stop();
}
