#pragma once

#include <QString>

// The begin-time files of the boxes (Config.txt, Config_Tx.txt,
// Config_Ussd_N.txt): the device time the next fetch asks from, as 8-bit
// text without a line end. A file that cannot be read is passed over without
// a word.

// The file's first line without its line end; "00000000000000" when the
// file is missing, empty or cannot be read.
QString ReadBeginTimeFile(const QString& path);

// Creates the file empty when it is missing; an existing file is left as it is.
void CreateBeginTimeFile(const QString& path);

// Replaces what the file holds with `time`, atomically. False, with the
// reason in `why` when given, when it could not be written.
bool WriteBeginTimeFile(const QString& path, const QString& time, QString* why = nullptr);
