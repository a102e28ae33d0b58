#pragma once

#include <QString>
#include <optional>

// The list files (sendsms.txt, recvsms.txt, recvsms_Tx.txt): UTF-16
// little-endian units after the byte-order mark FF FE, read and written whole.

// The text of the file after its byte-order mark. A missing file is created
// empty. Nothing when the file cannot be opened, or when it holds bytes but
// not the mark first: that is no list file (one saved in another encoding,
// say), and it must be neither read as empty nor overwritten.
std::optional<QString> ReadBoxFile(const QString& path);

// Replaces the file with the mark followed by `text`, atomically (the old
// file stays whole when this fails). False, with the reason in `why`, when
// it could not be written.
bool WriteBoxFile(const QString& path, QStringView text, QString& why);
