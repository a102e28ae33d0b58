#pragma once

#include "sms/sms_box.h"
#include "sms_box_page.h"

// The "SMS Sending Box" page: the gateway's record of the SMS it sent, with
// the channel each came through.
class RecvSms_Tx : public SmsBoxPage {
    Q_OBJECT

public:
    explicit RecvSms_Tx(Session& session, QWidget* parent = nullptr)
        : SmsBoxPage(session, kSentSmsBox, parent) {}
};
