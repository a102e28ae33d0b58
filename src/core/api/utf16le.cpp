#include "utf16le.h"

#include <QtEndian>

QByteArray ToUtf16Le(QStringView text) {
    if (text.isEmpty()) return {};  // an empty view may have no buffer to convert
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}
