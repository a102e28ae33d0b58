#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <initializer_list>

// The files the console writes hold messages, numbers and the gateway's
// replies: a file it creates is readable and writable by its owner only.
inline constexpr QFileDevice::Permissions kPrivateFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Opens `file` (a QFile or a QSaveFile) with `mode`; a file that did not exist
// yet is made private. False when it cannot be opened.
bool OpenPrivately(QFileDevice& file, QIODevice::OpenMode mode);

// Makes `parts`, one after the other, the whole content of the file at
// `path`: written to a temporary file in the same directory, flushed to disk
// and only then renamed over the old file, so that a crash, a kill or a full
// disk leaves the old content whole. False, with the reason in `why`, when
// the file could not be written.
bool ReplaceFile(const QString& path, std::initializer_list<QByteArrayView> parts, QString& why);
// The same with the content written by `write`, which says whether every
// write it made went through.
bool ReplaceFile(const QString& path, const std::function<bool(QIODevice&)>& write, QString& why);
