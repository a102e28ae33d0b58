#include "begin_time_file.h"

#include <QFile>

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
    QFile(path).open(QIODevice::Append);
}

void WriteBeginTimeFile(const QString& path, const QString& time) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(time.toLatin1());
}
