#include "send_sms.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>
#include <array>

#include "compose_prefilled.h"
#include "app/connection_check.h"
#include "message_list.h"
#include "message_page_layout.h"
#include "session.h"
#include "sms/result_poller.h"
#include "sms/send_result_box.h"
#include "sms/sms_messages.h"
#include "window_texts.h"

namespace {
// num, taskid, phonenum, port, message body, time, state.
constexpr std::array<int, SendResultBox::ColumnCount> kColumnWidths{40, 50, 80, 40, 370, 140, 60};
}  // namespace

SendSms::SendSms(Session& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      box_(new SendResultBox(session, this)),
      list_(MakeMessageList(*box_, kColumnWidths)),
      selection_(LayOutMessagePage(*this, list_,
                                   {{kEmptyButton, [this] { OnEmpty(); }},
                                    {kDeleteButton, [this] { OnDelete(); }},
                                    {kForwardButton, [this] { OnForward(); }}})),
      wait_(*this) {
    ShowSelectionOnClick(*list_, [this] { ShowSelected(); });
}

// The poller stops before the session it reads goes away.
SendSms::~SendSms() = default;

void SendSms::Initialise() {
    poller_ = std::make_unique<ResultPoller>(session_);
    poller_->Start();
    // Results taken in before the list is read would be replaced by the file's rows.
    box_->LoadBox([this, endWait = wait_.Begin(), endLoading = ShowLoading(*list_)](bool read) {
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
    const int row = SelectedRow(*list_);
    if (row < 0) return;
    box_->DeleteRow(row);
    // The mark stays on the same line, now holding the row that moved up, so
    // that Delete again removes it.
    if (row < box_->rowCount())
        list_->selectionModel()->select(box_->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect |
                                            QItemSelectionModel::Rows);
    selection_->clear();
}

void SendSms::OnForward() {
    if (!RequireConnected(session_)) return;
    const int row = SelectedRow(*list_);
    ComposeForward(session_, this, row < 0 ? QString() : box_->Row(row).message);
}

void SendSms::ShowSelected() {
    selection_->setPlainText(box_->SelectionText(SelectedRow(*list_)));
}
