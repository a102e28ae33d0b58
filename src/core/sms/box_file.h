#pragma once

#include <QString>
#include <optional>

// The list files (sendsms.txt, recvsms.txt, recvsms_Tx.txt): UTF-16
// little-endian units after the byte-order mark FF FE, read and written whole.

// The text of the file after its byte-order mark (a file without the mark is
// read from its first byte). A missing file is created empty. Nothing when
// the file cannot be opened.
std::optional<QString> ReadBoxFile(const QString& path);

// Rewrites the file as the mark followed by `text`; false when it cannot be
// opened for writing.
bool WriteBoxFile(const QString& path, QStringView text);
