/*
 * Reads, creates and replaces a box's begin-time file; a missing or empty file reads as the
 * from-the-beginning time.
 */
#include "begin_time_file.h"

#include <QFile>

#include "files/private_file.h"
#include "text/device_time.h"

QString ReadBeginTimeFile(const QString& path) {
    QFile file(path);
    QString time;
    if (file.open(QIODevice::ReadOnly)) {
        time = QString::fromLatin1(file.readLine());
        while (time.endsWith(u'\n') || time.endsWith(u'\r')) time.chop(1);
    }
    return time.isEmpty() ? QString::fromUtf16(kFromTheBeginning) : time;
}

void CreateBeginTimeFile(const QString& path) {
    QFile file(path);
    // Append mode creates a missing file without truncating an existing one, and the file closes
    // as `file` goes out of scope.
    OpenPrivately(file, QIODevice::Append);
}

bool WriteBeginTimeFile(const QString& path, const QString& time, QString* why) {
    QString reason;
    // The time is stored as Latin-1 bytes, which is the form ReadBeginTimeFile reads back.
    const bool written = ReplaceFile(path, {time.toLatin1()}, reason);
    if (why != nullptr) *why = reason;
    return written;
}
