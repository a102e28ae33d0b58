#pragma once

#include <QString>

// Writes a received box of `rows` rows at `path`, byte for byte as the console
// saves one (UTF-16LE after its byte-order mark, newest on top), with plain
// bodies of 20 to 60 characters that need no escaping: quick to make even at
// a million rows; its newest row is kNewestBoxTime. False when the file
// cannot be written.
bool WritePlainReceivedBox(const QString& path, int rows);
