#pragma once

#include <QByteArray>
#include <QStringList>

#include "api/utf16le.h"

// The bytes of a run log holding `entries`, each written at the fixed time
// the tests' sessions read (2016-12-09 09:05:03).
inline QByteArray RunLogBytesAtFixedTime(const QStringList& entries) {
    QByteArray bytes(kUtf16LeByteOrderMark);
    for (const QString& entry : entries) {
        bytes += ToUtf16Le(QStringLiteral("2016-12-09 09:05:03   ") + entry + QStringLiteral("\r\n"));
    }
    return bytes;
}
