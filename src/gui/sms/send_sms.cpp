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
#include "session_files.h"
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

// The poller stops before the session it reads goes away. The window's file
// queue is gone by now, so the last numbers waiting are written on the spot.
SendSms::~SendSms() {
    poller_.reset();
    const std::optional<PendingTasks> tasks = tasksFile_.Changes(session_.Tasks());
    if (QString why; tasks && !WriteSendTaskFile(session_.WorkDir(), *tasks, why)) {
        session_.Log().WriteRunLog(Text(kSendTaskFileWriteFailedLog));
    }
}

void SendSms::Initialise() {
    poller_ = std::make_unique<ResultPoller>(session_);
    poller_->Start();
    // Results taken in before the list is read would be replaced by the file's rows.
    box_->LoadBox([this, endWait = wait_.Begin(), endLoading = ShowLoading(*list_->View())](bool read) {
        endLoading();
        endWait();
        if (!read) session_.Notify().Notify(Text(kInitSendSmsFailedMessage));
        auto* harvest = new QTimer(this);
        connect(harvest, &QTimer::timeout, this, [this] {
            RestoreTasks();
            box_->HarvestResults();
            SaveTasks();
        });
        harvest->start(kHarvestPeriodMs);
    });
}

void SendSms::RestoreTasks() {
    // Only once connected: before that the poller would ask the default
    // address, which may be another gateway. After the list is read (the
    // timer starts then), so that no result of theirs is taken in before.
    if (restoring_ || !session_.Ports().connected) return;
    restoring_ = true;
    RunFileWork(
        session_, this, [dir = session_.WorkDir()](const std::atomic<bool>&) { return ReadSendTaskFile(dir); },
        [this](const std::optional<std::vector<PendingNumber>>& numbers) {
            if (!numbers) {
                session_.Log().WriteRunLog(Text(kSendTaskFileReadFailedLog));
                return;
            }
            RestorePendingNumbers(session_.Tasks(), *numbers);
        });
}

void SendSms::SaveTasks() {
    std::optional<PendingTasks> tasks = tasksFile_.Changes(session_.Tasks());
    if (!tasks) return;
    // Queued after the harvest's save of sendsms.txt: a finished number
    // leaves this file only once its result is in that one.
    RunFileWork(
        session_, this,
        [dir = session_.WorkDir(), tasks = std::move(*tasks), &log = session_.Log()](const std::atomic<bool>&) {
            QString why;
            if (!WriteSendTaskFile(dir, tasks, why)) log.WriteRunLog(Text(kSendTaskFileWriteFailedLog));
            return true;
        },
        [](bool) {});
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
