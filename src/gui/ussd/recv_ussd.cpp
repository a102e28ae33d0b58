#include "recv_ussd.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/label_for.h"
#include "window_texts.h"
#include "session.h"

namespace {
bool IsGatewaySize(int portCount) {
    return portCount == 4 || portCount == 8 || portCount == 16 || portCount == 32;
}
}  // namespace

RecvUssd::RecvUssd(Session& session, QWidget* parent)
    : QWidget(parent), session_(session), port_(new QComboBox) {
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(LabelFor(kUssdPortLabel, port_));
    portRow->addWidget(port_);
    portRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(portRow);
}

void RecvUssd::Initialise() {
    port_->clear();
    const int portCount = session_.Ports().portCount;
    if (!IsGatewaySize(portCount)) return;
    for (int port = 1; port <= portCount; ++port) port_->addItem(QString::number(port));
    port_->setCurrentIndex(0);
}
