/*
 * Drives one SMS box page. The constructor ties an SmsBox model to a filtered list and the shared
 * page layout. Each button handler checks the connection, calls the box, and clears or refreshes
 * the selection box. The longer box operations take a token from wait_ that their completion
 * callback ends, so the buttons wait for the box's answer. Only a page built over the received-box
 * kind gets an automatic-receive panel, and the page passes that panel's signals on as its own.
 */
#include "sms_box_page.h"

#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QTableView>

#include "auto_receive_panel.h"
#include "compose_prefilled.h"
#include "app/connection_check.h"
#include "filtered_message_list.h"
#include "message_list.h"
#include "message_page_layout.h"
#include "session.h"
#include "sms/sms_box.h"
#include "sms/sms_messages.h"
#include "window_texts.h"

SmsBoxPage::SmsBoxPage(Session& session, const SmsBoxKind& kind, QWidget* parent)
    : QWidget(parent),
      session_(session),
      box_(new SmsBox(session, kind, this)),
      list_(new FilteredMessageList(*box_, *box_,
                                    {{SmsBox::NumColumn, Text(kSixDigits), true},
                                     {SmsBox::PhoneNumColumn, Text(kLongestPhoneNumber)}},
                                    session, *this)),
      selection_(LayOutMessagePage(*this, list_->Block(),
                                   {{kEmptyButton, [this] { OnEmpty(); }},
                                    {kBoxDeleteButton, [this] { OnDelete(); }},
                                    {kBoxForwardButton, [this] { OnForward(); }},
                                    {kBoxReplyButton, [this] { OnReply(); }},
                                    {kBoxRecvButton, [this] { OnRecv(); }}})),
      wait_(*this) {
    ShowSelectionOnClick(*list_->View(), [this] { ShowSelected(); });
    // The kind is compared by address, so only the kReceivedSmsBox object itself adds the panel,
    // not an equal copy of it.
    if (&kind == &kReceivedSmsBox) AddAutoReceive();
}

void SmsBoxPage::AddAutoReceive() {
    // The panel gets the page's own wait state through two callbacks: one asks whether a wait is
    // on, and the other begins one.
    autoReceive_ = new AutoReceivePanel(
        session_, *box_, *this, [this] { return wait_.Waiting(); }, [this] { return wait_.Begin(); });
    // It opens the button row, the last row of the page.
    auto* rows = static_cast<QBoxLayout*>(layout());
    // This relies on LayOutMessagePage, whose box layout ends with the button row. Index count() -
    // 1 is that row, and inserting at 0 puts the panel before the stretch and the buttons.
    static_cast<QBoxLayout*>(rows->itemAt(rows->count() - 1)->layout())->insertWidget(0, autoReceive_);
    connect(autoReceive_, &AutoReceivePanel::UnreadChanged, this, &SmsBoxPage::UnreadChanged);
    connect(autoReceive_, &AutoReceivePanel::Note, this, &SmsBoxPage::AutoReceiveNote);
}

void SmsBoxPage::ShowMessage(const SmsBoxRow& message) {
    // If no row matches, the selection and the list stay as they were.
    for (int row = 0; row < box_->rowCount(); ++row) {
        const SmsBoxRow shown = box_->Row(row);
        // A row matches only on number, time and body together, and the search runs from the top,
        // so the first match is taken.
        if (shown.phoneNum != message.phoneNum || shown.time != message.time || shown.body != message.body) continue;
        list_->ShowRow(row);
        ShowSelected();
        return;
    }
}

// The wait token and the loading overlay are captured by the callback, so both last until the box
// file has been read or has failed.
void SmsBoxPage::Initialise() {
    // The buttons need the rows, so they wait for them.
    box_->LoadBox([this, endWait = wait_.Begin(), endLoading = ShowLoading(*list_->View())](bool read) {
        endLoading();
        endWait();
        // A failed read only raises a notice; the list stays with whatever the box holds.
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
    // The wait ends in the callback on success and failure alike; the boolean result is not looked
    // at.
    box_->DeleteChecked([this, endWait = wait_.Begin()](bool) {
        endWait();
        // A delete that went through rebuilt the list, which leaves nothing
        // selected; one that failed left the list, and the row shown, as they were.
        if (SelectedRow(*list_->View()) < 0) selection_->clear();
    });
}

void SmsBoxPage::OnForward() {
    if (!RequireConnected(session_)) return;
    const int row = SelectedRow(*list_->View());
    // With nothing selected, the compose window opens with an empty message; otherwise the body of
    // the selected model row is passed, found through the filter.
    ComposeForward(session_, this, row < 0 ? QString() : box_->Row(row).body);
}

void SmsBoxPage::OnReply() {
    if (!RequireConnected(session_)) return;
    const int row = SelectedRow(*list_->View());
    // Reply passes the number instead of the body, with the same empty fallback when no row is
    // selected.
    ComposeReply(session_, this, row < 0 ? QString() : box_->Row(row).phoneNum);
}

void SmsBoxPage::OnRecv() {
    if (!RequireConnected(session_)) return;
    // The wait ends whatever the fetch reports; the result itself is not used here.
    box_->Receive([endWait = wait_.Begin()](bool) { endWait(); });
}

void SmsBoxPage::ShowSelected() {
    // SelectedRow maps through the filter to the model row, and -1 for no selection is handed to
    // SelectionText as it is.
    selection_->setPlainText(box_->SelectionText(SelectedRow(*list_->View())));
}
