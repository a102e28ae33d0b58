#include "box_file.h"

#include <QFile>
#include <QSysInfo>
#include <QtEndian>

#include "api/utf16le.h"

std::optional<QString> ReadBoxFile(const QString& path) {
    QFile file(path);
    // Opened for update so that a missing file is created empty.
    if (!file.open(QIODevice::ReadWrite)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    QByteArrayView units(bytes);
    if (units.startsWith(QByteArrayView(kUtf16LeByteOrderMark, 2))) units = units.sliced(2);
    // An empty file may have no buffer at all, which the conversion must not see.
    if (units.size() < 2) return QString();
    QString text(units.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(units.data(), text.size(), text.data());
    return text;
}

bool WriteBoxFile(const QString& path, QStringView text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The text's own units are the file's bytes on a little-endian host: no
    // copy of a large box.
    const QByteArray swapped =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QByteArray() : ToUtf16Le(text);
    const QByteArrayView units = swapped.isNull()
        ? QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)
        : QByteArrayView(swapped);
    // A short write (a full disk) must not pass for a saved box.
    return file.write(kUtf16LeByteOrderMark, 2) == 2 &&
           file.write(units.data(), units.size()) == units.size() && file.flush();
}
