#pragma once

#include <QByteArray>

class SmsBox;

// Row `row` of a received box as one line for `watch`: the row as the `box`
// table prints it, without the header; or with `json` the object
// {"event":"sms.received","num":N,"phonenum","port","time","message"}.
// Either way ended by a line break, with no line break inside.
QByteArray NewSmsLine(const SmsBox& box, int row, bool json);
