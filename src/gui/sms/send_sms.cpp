#include "send_sms.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include "compose_prefilled.h"
#include "app/connection_check.h"
#include "filtered_message_list.h"
#include "message_list.h"
#include "message_page_layout.h"
#include "session.h"
#include "sms/result_poller.h"
#include "sms/send_result_box.h"
#include "sms/sms_messages.h"
#include "window_texts.h"

SendSms::SendSms(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      box_(new SendResultBox(session, this)),
      list_(new FilteredMessageList(*box_, *box_,
                                    {{SendResultBox::NumColumn, Text(kSixDigits)},
                                     {SendResultBox::PhoneNumColumn, Text(kLongestPhoneNumber)}},
                                    session, *this)),
      selection_(LayOutMessagePage(*this, list_->Block(),
                                   {{kEmptyButton, [this] { OnEmpty(); }},
                                    {kDeleteButton, [this] { OnDelete(); }},
                                    {kForwardButton, [this] { OnForward(); }}})),
      wait_(*this) {
    ShowSelectionOnClick(*list_->View(), [this] { ShowSelected(); });
}

// The poller stops before the session it reads goes away.
SendSms::~SendSms() = default;

void SendSms::Initialise() {
    poller_ = std::make_unique<ResultPoller>(session_);
    poller_->Start();
    // Results taken in before the list is read would be replaced by the file's rows.
    box_->LoadBox([this, endWait = wait_.Begin(), endLoading = ShowLoading(*list_->View())](bool read) {
        endLoading();
        endWait();
        if (!read) session_.Notify().Notify(Text(kInitSendSmsFailedMessage));
        auto* harvest = new QTimer(this);
        connect(harvest, &QTimer::timeout, box_, &SendResultBox::HarvestResults);
        harvest->start(kHarvestPeriodMs);
    });
}

void SendSms::OnEmpty() {
    if (!RequireConnected(session_)) return;
    box_->EmptyBox();
    selection_->clear();
}

void SendSms::OnDelete() {
    if (!RequireConnected(session_)) return;
    const int row = SelectedRow(*list_->View());
    if (row < 0) return;
    const int line = SelectedLine(*list_->View());
    box_->DeleteRow(row);
    // The mark stays on the same line, now holding the row that moved up, so
    // that Delete again removes it.
    SelectLine(*list_->View(), line);
    selection_->clear();
}

void SendSms::OnForward() {
    if (!RequireConnected(session_)) return;
    const int row = SelectedRow(*list_->View());
    ComposeForward(session_, this, row < 0 ? QString() : box_->Row(row).message);
}

void SendSms::ShowSelected() {
    selection_->setPlainText(box_->SelectionText(SelectedRow(*list_->View())));
}
