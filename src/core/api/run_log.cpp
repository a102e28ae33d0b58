/*
 * Appends time-stamped failure entries to runlog.txt as UTF-16LE. Each write is made under the
 * log's lock, and a byte-order mark is written only when the file is new.
 */
#include "run_log.h"

#include <QFile>

#include "files/private_file.h"
#include "format_wide.h"
#include "utf16le.h"

namespace {
constexpr char16_t kEntryTemplate[] = u"%04d-%02d-%02d %02d:%02d:%02d   %s\r\n";
}

RunLog::RunLog(const QDir& workDir, LocalClock clock)
    : path_(workDir.filePath(QString::fromUtf16(kFileName))), clock_(std::move(clock)) {}

void RunLog::WriteRunLog(const QString& text) {
    std::lock_guard guard(lock_);
    QFile file(path_);
    const bool existed = file.exists();
    if (!OpenPrivately(file, QIODevice::Append)) return;
    // The mark is written only when the file did not exist before opening, so an existing log
    // never gets a second one.
    if (!existed) file.write(kUtf16LeByteOrderMark, 2);
    const QDateTime now = clock_();
    const QDate date = now.date();
    const QTime time = now.time();
    file.write(ToUtf16Le(FormatWide(kEntryTemplate, date.year(), date.month(), date.day(),
                                    time.hour(), time.minute(), time.second(), text)));
}
