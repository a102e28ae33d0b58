#include "box_file.h"

#include <QFile>
#include <QSysInfo>
#include <QtEndian>

#include "api/utf16le.h"
#include "files/private_file.h"

std::optional<QString> ReadBoxFile(const QString& path) {
    QFile file(path);
    // Opened for update so that a missing file is created empty.
    if (!OpenPrivately(file, QIODevice::ReadWrite)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) return QString();
    const QByteArrayView mark(kUtf16LeByteOrderMark, 2);
    if (!bytes.startsWith(mark)) return std::nullopt;
    const QByteArrayView units = QByteArrayView(bytes).sliced(2);
    // A file of the mark alone may have no units at all, which the conversion must not see.
    if (units.size() < 2) return QString();
    QString text(units.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(units.data(), text.size(), text.data());
    return text;
}

bool WriteBoxFile(const QString& path, QStringView text, QString& why) {
    // The text's own units are the file's bytes on a little-endian host: no
    // copy of a large box.
    const QByteArray swapped =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QByteArray() : ToUtf16Le(text);
    const QByteArrayView units = swapped.isNull()
        ? QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)
        : QByteArrayView(swapped);
    return ReplaceFile(path, {QByteArrayView(kUtf16LeByteOrderMark, 2), units}, why);
}
