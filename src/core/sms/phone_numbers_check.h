#pragma once

#include <QString>

// The phone-number rule of the compose and delete-SMS dialogs, scanned from
// the start: digits, ",", blanks, "+" and line feeds only, and at most 50
// numbers, so the 50th comma is refused. The first problem's message, or an
// empty text.
QString CheckPhoneNumbers(const QString& numbers);
