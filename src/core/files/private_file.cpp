#include "private_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

bool OpenPrivately(QFileDevice& file, QIODevice::OpenMode mode) {
    const bool existed = QFileInfo::exists(file.fileName());
    if (!file.open(mode)) return false;
    // A QSaveFile applies this to its temporary file, which becomes the file.
    if (!existed) file.setPermissions(kPrivateFilePermissions);
    return true;
}

bool ReplaceFile(const QString& path, std::initializer_list<QByteArrayView> parts, QString& why) {
    return ReplaceFile(
        path,
        [parts](QIODevice& file) {
            return std::all_of(parts.begin(), parts.end(), [&file](QByteArrayView part) {
                return file.write(part.data(), part.size()) == part.size();
            });
        },
        why);
}

bool ReplaceFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString& why) {
    QSaveFile file(path);
    if (!OpenPrivately(file, QIODevice::WriteOnly)) {
        why = file.errorString();
        return false;
    }
    if (!write(file)) {
        why = file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit() flushes, syncs to disk and renames; a short write fails it.
    if (!file.commit()) {
        why = file.errorString();
        return false;
    }
    return true;
}
