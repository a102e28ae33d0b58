#include "sms_box_page.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <array>

#include "compose_prefilled.h"
#include "app/connection_check.h"
#include "message_list.h"
#include "message_page_layout.h"
#include "session.h"
#include "sms/sms_box.h"
#include "sms/sms_messages.h"
#include "window_texts.h"

namespace {
// num, phonenum, port, message body, time and, on the sent box, from.
constexpr std::array<int, 6> kColumnWidths{40, 80, 40, 450, 140, 80};
}  // namespace

SmsBoxPage::SmsBoxPage(Session& session, const SmsBoxKind& kind, QWidget* parent)
    : QWidget(parent),
      session_(session),
      box_(new SmsBox(session, kind, this)),
      list_(MakeMessageList(*box_, kColumnWidths)),
      selection_(LayOutMessagePage(*this, list_,
                                   {{kEmptyButton, [this] { OnEmpty(); }},
                                    {kBoxDeleteButton, [this] { OnDelete(); }},
                                    {kBoxForwardButton, [this] { OnForward(); }},
                                    {kBoxReplyButton, [this] { OnReply(); }},
                                    {kBoxRecvButton, [this] { OnRecv(); }}})),
      wait_(*this) {
    ShowSelectionOnClick(*list_, [this] { ShowSelected(); });
}

void SmsBoxPage::Initialise() {
    // The buttons need the rows, so they wait for them.
    box_->LoadBox([this, endWait = wait_.Begin(), endLoading = ShowLoading(*list_)](bool read) {
        endLoading();
        endWait();
        if (!read) session_.Notify().Notify(Text(kInitRecvSmsFailedMessage));
    });
}

void SmsBoxPage::OnEmpty() {
    if (!RequireConnected(session_)) return;
    box_->EmptyBox();
    selection_->clear();
}

void SmsBoxPage::OnDelete() {
    if (!RequireConnected(session_)) return;
    box_->DeleteChecked([this, endWait = wait_.Begin()](bool) {
        endWait();
        // A delete that went through rebuilt the list, which leaves nothing
        // selected; one that failed left the list, and the row shown, as they were.
        if (SelectedRow(*list_) < 0) selection_->clear();
    });
}

void SmsBoxPage::OnForward() {
    if (!RequireConnected(session_)) return;
    const int row = SelectedRow(*list_);
    ComposeForward(session_, this, row < 0 ? QString() : box_->Row(row).body);
}

void SmsBoxPage::OnReply() {
    if (!RequireConnected(session_)) return;
    const int row = SelectedRow(*list_);
    ComposeReply(session_, this, row < 0 ? QString() : box_->Row(row).phoneNum);
}

void SmsBoxPage::OnRecv() {
    if (!RequireConnected(session_)) return;
    box_->Receive([endWait = wait_.Begin()](bool) { endWait(); });
}

void SmsBoxPage::ShowSelected() {
    selection_->setPlainText(box_->SelectionText(SelectedRow(*list_)));
}
