#pragma once

#include <QByteArray>
#include <QString>

// Conversions between the console's UTF-16 text and the UTF-8 bytes on the wire.
// Neither ever fails: malformed input becomes replacement characters, and the
// result ends at the first zero unit, as a C string would.

QByteArray WideToUtf8(const QString& text);
QString Utf8ToWide(const QByteArray& bytes);
