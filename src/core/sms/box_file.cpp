/*
 * Reads and writes the UTF-16LE list files. Reading checks the FF FE mark and loads the units
 * straight into a QString, swapping bytes only on a big-endian host. Writing goes through
 * ReplaceFile in one of two ways: from one whole text, or through BoxFileOut. BoxFileOut gathers
 * units in a buffer, writes the buffer out whenever the next piece does not fit, and keeps the
 * first failed write.
 */
#include "box_file.h"

#include <QFile>
#include <QSysInfo>
#include <QtEndian>

#include "api/utf16le.h"
#include "files/private_file.h"
#include "sms/box_text.h"

std::optional<QString> ReadBoxFile(const QString& path) {
    QFile file(path);
    // Opened for update so that a missing file is created empty.
    if (!OpenPrivately(file, QIODevice::ReadWrite)) return std::nullopt;
    char mark[2] = {};
    const qint64 markSize = file.read(mark, 2);
    // Zero bytes read means the file was just created or is empty, which is an empty list.
    if (markSize == 0) return QString();
    // One byte, or two bytes that differ from the mark, mean the file is not a list file.
    if (markSize != 2 || QByteArrayView(mark, 2) != QByteArrayView(kUtf16LeByteOrderMark, 2)) return std::nullopt;
    // The units go straight into the text: a large box is never held twice.
    QString text((file.size() - 2) / 2, Qt::Uninitialized);
    // An odd trailing byte is dropped because the unit count rounds down: a file of 2 + 7 bytes
    // gives 3 units, so 6 bytes are read.
    const qint64 bytes = text.size() * 2;
    if (file.read(reinterpret_cast<char*>(text.data()), bytes) != bytes) return std::nullopt;
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        qFromLittleEndian<char16_t>(text.constData(), text.size(), text.data());
    }
    return text;
}

bool WriteBoxFile(const QString& path, QStringView text, QString& why) {
    // The text's own units are the file's bytes on a little-endian host: no
    // copy of a large box.
    const QByteArray swapped =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? QByteArray() : ToUtf16Le(text);
    // A null `swapped` marks the little-endian case, where the view lies over the text's own
    // storage.
    const QByteArrayView units = swapped.isNull()
        ? QByteArrayView(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)
        : QByteArrayView(swapped);
    return ReplaceFile(path, {QByteArrayView(kUtf16LeByteOrderMark, 2), units}, why);
}

namespace {
// Large enough that writing costs one call per half megabyte.
constexpr qsizetype kOutUnits = 256 * 1024;
}  // namespace

char16_t* BoxFileOut::Reserve(qsizetype units) {
    // When the units do not fit after what is held, the held units are written out first. The
    // buffer grows only for a request larger than it, and then to at least kOutUnits, so the first
    // Reserve on the empty buffer sizes it to 262144 units.
    if (used_ + units > qsizetype(buffer_.size())) {
        Flush();
        if (units > qsizetype(buffer_.size())) buffer_.resize(size_t(std::max(units, kOutUnits)));
    }
    return buffer_.data() + used_;
}

void BoxFileOut::Write(QStringView text) {
    Advance(std::copy_n(text.utf16(), text.size(), Reserve(text.size())));
}

void BoxFileOut::WriteEscaped(QStringView text) { Advance(CopyEscapedForFile(Reserve(text.size()), text)); }

void BoxFileOut::WriteDecimal(int value) {
    constexpr qsizetype kMostDigits = 10;
    // Ten units cover the digits of any non-negative int.
    Advance(CopyDecimal(Reserve(kMostDigits), value));
}

bool BoxFileOut::Flush() {
    // After a failed write nothing more is written, but the buffer is still emptied so that later
    // Reserve calls keep working.
    if (used_ > 0 && !failed_) {
        if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            qToLittleEndian<char16_t>(buffer_.data(), used_, buffer_.data());
        }
        const qint64 bytes = used_ * 2;
        failed_ = file_.write(reinterpret_cast<const char*>(buffer_.data()), bytes) != bytes;
    }
    used_ = 0;
    return !failed_;
}

bool WriteBoxFile(const QString& path, const std::function<void(BoxFileOut&)>& write, QString& why) {
    return ReplaceFile(
        path,
        [&write](QIODevice& file) {
            if (file.write(kUtf16LeByteOrderMark, 2) != 2) return false;
            BoxFileOut out(file);
            write(out);
            // This writes the last partial buffer. Its result, false if this or any earlier write
            // failed, is what ReplaceFile gets as the writing's outcome.
            return out.Flush();
        },
        why);
}
