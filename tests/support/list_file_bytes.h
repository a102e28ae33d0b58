#pragma once

#include <QByteArray>
#include <QStringList>

#include "api/utf16le.h"

// The bytes of a list file as the console writes it: UTF-16LE after its
// byte-order mark.
inline QByteArray ListFileBytes(QStringView text) {
    return QByteArray(kUtf16LeByteOrderMark) + ToUtf16Le(text);
}

// The same for `lines`, each one followed by `lineEnd`.
inline QByteArray ListFileBytes(const QStringList& lines, QStringView lineEnd) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += lineEnd;
    }
    return ListFileBytes(text);
}
