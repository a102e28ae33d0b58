#pragma once

#include "sms/sms_box.h"
#include "sms_box_page.h"

// The "SMS Receiving Box" page: the SMS the gateway received.
class RecvSms_Rx : public SmsBoxPage {
    Q_OBJECT

public:
    explicit RecvSms_Rx(Session& session, QWidget* parent = nullptr)
        : SmsBoxPage(session, kReceivedSmsBox, parent) {}
};
