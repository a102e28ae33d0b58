#pragma once

#include <QString>
#include <optional>

// Reads a file of phone numbers for the compose dialog: a first line with a
// comma is taken as the list; otherwise one number per line, joined with
// commas. Each byte is one character.
struct PhoneNumberImport {
    std::optional<QString> numbers;  // the new number text, when there is one
    QString message;                 // what to tell the operator, if anything
};

PhoneNumberImport ImportPhoneNumbers(const QString& path);
