#include "recv_ussd.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTableView>

#include "app/connection_check.h"
#include "app/label_for.h"
#include "session.h"
#include "sms/filtered_message_list.h"
#include "sms/message_list.h"
#include "sms/message_page_layout.h"
#include "ussd/ussd_box.h"
#include "ussd/ussd_exchange.h"
#include "window_texts.h"

RecvUssd::RecvUssd(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      box_(new UssdBox(session, UssdBox::kStartPort, this)),
      list_(new FilteredMessageList(*box_, *box_, {{UssdBox::NumColumn, Text(kSixDigits), true}}, session, *this)),
      port_(new QComboBox),
      selection_(LayOutMessagePage(*this, list_->Block(),
                                   {{kDeleteButton, [this] { OnDelete(); }},
                                    {kBoxRecvButton, [this] { OnRecv(); }}})),
      wait_(*this) {
    // The port selector opens the button row, the last row of the page.
    auto* rows = static_cast<QBoxLayout*>(layout());
    auto* buttonRow = static_cast<QBoxLayout*>(rows->itemAt(rows->count() - 1)->layout());
    buttonRow->insertWidget(0, LabelFor(kUssdPortLabel, port_));
    buttonRow->insertWidget(1, port_);
    // The operator's choice, also of the port already shown: after a
    // reconnect the selector shows port 1 while the box may be on another.
    connect(port_, &QComboBox::activated, this, &RecvUssd::ChangePort);
    ShowSelectionOnClick(*list_->View(), [this] { ShowSelected(); });
}

RecvUssd::~RecvUssd() { box_->ResetStartPortBeginTime(); }

void RecvUssd::Initialise() {
    port_->clear();
    const QStringList ports = UssdPortChoices(session_.Ports().portCount);
    if (ports.isEmpty()) return;
    port_->addItems(ports);
    port_->setCurrentIndex(0);
}

void RecvUssd::ChangePort(int index) {
    box_->ChangePort(std::uint8_t(index + 1));
    selection_->clear();
}

void RecvUssd::OnRecv() {
    if (!RequireConnected(session_)) return;
    box_->Receive([endWait = BeginWait()](bool) { endWait(); });
}

void RecvUssd::OnDelete() {
    if (!RequireConnected(session_)) return;
    box_->DeleteChecked([this, endWait = BeginWait()](bool emptied) {
        endWait();
        if (emptied) selection_->clear();
    });
}

std::function<void()> RecvUssd::BeginWait() {
    // The records that come back belong to the port shown: it stays until then.
    port_->setEnabled(false);
    return [this, endButtons = wait_.Begin()] {
        endButtons();
        port_->setEnabled(true);
    };
}

void RecvUssd::ShowSelected() {
    selection_->setPlainText(box_->SelectionText(SelectedRow(*list_->View())));
}
