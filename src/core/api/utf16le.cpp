#include "utf16le.h"

#include <QtEndian>

QByteArray ToUtf16Le(QStringView text) {
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}
