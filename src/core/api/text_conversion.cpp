/*
 * Converts between QString and UTF-8 bytes and cuts each result at the first zero, so "ab\0cd"
 * gives "ab".
 */
#include "text_conversion.h"

QByteArray WideToUtf8(const QString& text) {
    QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return bytes;
}

QString Utf8ToWide(const QByteArray& bytes) {
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes);
}
