#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What `ussd send` and `ussd recv` were asked: the port, and for send the text.
struct UssdArguments {
    int port = 0;  // 1 to 32
    QString text;
    bool help = false;
};

// Reads `--port N` and, when `takesText`, the one TEXT word (an empty word is
// a text, for the dialog's check to refuse). Nothing, after saying why on
// standard error, for anything else.
std::optional<UssdArguments> ParseUssdArguments(const QString& subcommand, const QStringList& args,
                                                bool takesText);
