/*
 * Builds a dialog with an answer edit, a text edit, a port combo box and send, receive and cancel
 * buttons, and hands each button to the USSD helpers together with the session. Send and receive
 * both apply the combo's current port first, then begin a wait that the helper's callback ends
 * once the outcome arrives. Only an answered receive fills the answer edit.
 */
#include "to_send_ussd.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/button_row.h"
#include "app/label_for.h"
#include "session.h"
#include "sms/limited_text_edit.h"
#include "ussd/ussd_exchange.h"
#include "window_texts.h"

ToSendUSSD::ToSendUSSD(Session& session, QWidget* parent)
    : WaitingDialog(parent),
      session_(session),
      answer_(new LimitedTextEdit(kTextMaxLength)),
      text_(new LimitedTextEdit(kTextMaxLength)),
      port_(new QComboBox) {
    setWindowTitle(Text(kSendUssdCaption));
    // Filled before the selection is watched: opening chooses no port.
    port_->addItems(UssdPortChoices(session.Ports().portCount));
    // The index is set before the currentIndexChanged connection below, so SelectPort does not run
    // here; an empty list keeps index -1.
    if (port_->count() > 0) port_->setCurrentIndex(0);
    // A code is one short line; a second stays in sight.
    text_->setFixedHeight(text_->fontMetrics().lineSpacing() * 2 + 12);

    auto* edits = new QGridLayout;
    edits->addWidget(LabelFor(kUssdAnswerLabel, answer_), 0, 0, Qt::AlignTop);
    edits->addWidget(answer_, 0, 1);
    edits->addWidget(LabelFor(kUssdTextLabel, text_), 1, 0, Qt::AlignTop);
    edits->addWidget(text_, 1, 1);

    auto* send = new QPushButton(Text(kUssdSendButton));
    send->setDefault(true);
    auto* recv = new QPushButton(Text(kUssdRecvButton));
    auto* cancel = new QPushButton(Text(kCancelButton));
    QHBoxLayout* buttons = CenteredButtonRow({send, recv, cancel});
    // Inserting at positions 0 and 1 puts the port label and combo ahead of the three buttons in
    // the same row.
    buttons->insertWidget(0, LabelFor(kUssdPortLabel, port_));
    buttons->insertWidget(1, port_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edits, 1);
    layout->addLayout(buttons);

    connect(port_, &QComboBox::currentIndexChanged, this, &ToSendUSSD::SelectPort);
    connect(send, &QPushButton::clicked, this, &ToSendUSSD::SendUssd);
    connect(recv, &QPushButton::clicked, this, &ToSendUSSD::ReceiveReply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 320);
}

void ToSendUSSD::SelectPort() {
    // The answer edit is cleared only when SelectUssdPort returns true; otherwise it keeps its
    // text.
    if (SelectUssdPort(session_, port_->currentIndex())) answer_->clear();
}

void ToSendUSSD::SendUssd() {
    // The port shown at opening was set before the signal was connected, so without this call it
    // would never be applied.
    SelectPort();
    ::SendUssd(session_, this, text_->TypedText(), [this, endWait = Wait().Begin()](UssdSendOutcome outcome) {
        endWait();
        const QString answer = UssdSendAnswer(outcome);
        if (!answer.isEmpty()) session_.Notify().Notify(answer);
    });
}

void ToSendUSSD::ReceiveReply() {
    SelectPort();
    ReceiveUssdReply(session_, this,
                     [this, endWait = Wait().Begin()](UssdReplyOutcome outcome, const QString& answer) {
                         endWait();
                         if (outcome == UssdReplyOutcome::Answered) answer_->SetTypedText(answer);
                     });
}
