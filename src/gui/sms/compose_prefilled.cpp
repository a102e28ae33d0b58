/*
 * Each function fills one field of a fresh compose dialog on the stack and hands it to
 * ModalRunner::Run, leaving the other field empty.
 */
#include "compose_prefilled.h"

#include "app/modal_runner.h"
#include "sms/box_text.h"
#include "to_send_sms.h"

void ComposeForward(Session& session, QWidget* parent, const QString& message) {
    ToSendSMS compose(session, parent);
    compose.SetMessageText(StripTrailingLineBreak(message));
    ModalRunner::Run(compose);
}

void ComposeReply(Session& session, QWidget* parent, const QString& phoneNum) {
    ToSendSMS compose(session, parent);
    compose.SetNumbersText(phoneNum);
    ModalRunner::Run(compose);
}
