/*
 * Walks console arguments. ArgReader consumes words one at a time; each Take method either
 * consumes the option it recognizes or leaves the word in place, so a caller can try the next
 * name. A missing value or a repeated option sets a sticky failed flag, which callers check after
 * a false return to tell "not this option" from bad usage. ParseGlobalOptions reads the options
 * before the command word, starting from the remembered gateway settings. TakeListFormat later
 * filters a list command's format options out of that command's words.
 */
#include "cli_options.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "device/remembered_settings.h"

bool ArgReader::TakeValue(const QString& name, QString& value) {
    if (AtEnd()) return false;
    const QString& word = Peek();
    // "--name=" with nothing after it gives an empty value, not an error.
    if (word.startsWith(name + u'=')) {
        value = Take().mid(name.size() + 1);
        return true;
    }
    // A word that only begins with the name, such as --serverx, is not taken.
    if (word != name) return false;
    Take();
    if (AtEnd()) {
        PrintError(QStringLiteral("%1 needs a value").arg(name));
        failed_ = true;
        return false;
    }
    // The next word is taken whatever it looks like, so "--user --json" makes "--json" the user
    // name.
    value = Take();
    return true;
}

bool ArgReader::TakeValueOnce(const QString& command, const QString& name,
                              std::optional<QString>& value) {
    QString taken;
    if (!TakeValue(name, taken)) return false;
    if (value) {
        PrintError(QStringLiteral("%1: %2 given twice").arg(command, name));
        failed_ = true;
        return false;
    }
    value = taken;
    return true;
}

bool ArgReader::TakeOneOf(
    const QString& command,
    std::initializer_list<std::pair<QString, std::optional<QString>*>> options) {
    for (const auto& [name, value] : options) {
        if (TakeValueOnce(command, name, *value)) return true;
        // The word was consumed and reported, so no other name is tried.
        if (failed_) return false;
    }
    return false;
}

bool ArgReader::TakeFlag(const QString& name) {
    if (AtEnd() || Peek() != name) return false;
    Take();
    return true;
}

// Words that are not format options keep their order in rest; when several formats are given, the
// last one wins.
bool TakeListFormat(GlobalOptions& options) {
    QStringList rest;
    ArgReader reader(options.commandArgs);
    while (!reader.AtEnd()) {
        QString format;
        if (reader.TakeFlag(QStringLiteral("--json"))) {
            options.listFormat = OutputFormat::Json;
        } else if (reader.TakeValue(QStringLiteral("--format"), format)) {
            if (format == u"table") {
                options.listFormat = OutputFormat::Table;
            } else if (format == u"json") {
                options.listFormat = OutputFormat::Json;
            } else if (format == u"csv") {
                options.listFormat = OutputFormat::Csv;
            } else {
                PrintError(QStringLiteral("%1: unknown format %2; use table, json or csv").arg(options.command, format));
                return false;
            }
        } else if (reader.Failed()) {
            return false;
        } else {
            rest.append(reader.Take());
        }
    }
    options.commandArgs = rest;
    return true;
}

std::optional<GlobalOptions> ParseGlobalOptions(const QStringList& args) {
    GlobalOptions options;
    RecallGateway(options.settings);
    ArgReader reader(args);
    // The first word not starting with "-" is the command; everything after it goes unparsed into
    // commandArgs, for the command to read.
    while (!reader.AtEnd() && reader.Peek().startsWith(u"-")) {
        if (reader.TakeValue(QStringLiteral("--server"), options.settings.serverIp) ||
            reader.TakeValue(QStringLiteral("--user"), options.settings.userName) ||
            reader.TakeValue(QStringLiteral("--dir"), options.workDir)) {
            continue;
        }
        // A false TakeValue with Failed set means a value was missing, not an unknown word.
        if (reader.Failed()) return std::nullopt;
        if (reader.TakeFlag(QStringLiteral("--json"))) {
            options.json = true;
        } else if (reader.TakeFlag(QStringLiteral("--password-stdin"))) {
            options.passwordFromStdin = true;
        } else if (reader.TakeFlag(QStringLiteral("--help")) || reader.TakeFlag(QStringLiteral("-h"))) {
            options.help = true;
        } else if (reader.TakeFlag(QStringLiteral("--version"))) {
            options.version = true;
        } else {
            PrintError(QStringLiteral("unknown option %1").arg(reader.Peek()));
            return std::nullopt;
        }
    }
    if (!reader.AtEnd()) options.command = reader.Take();
    while (!reader.AtEnd()) options.commandArgs.append(reader.Take());
    return options;
}

void ReadPassword(GlobalOptions& options) {
    if (options.passwordFromStdin) {
        std::string line;
        std::getline(std::cin, line);
        // Drops the CR of a CR LF line; an empty or closed standard input gives an empty password.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        options.settings.password = QString::fromStdString(line);
    } else {
        // An unset variable gives an empty password.
        options.settings.password = qEnvironmentVariable("VUVOZAZ_PASSWORD");
    }
}

void PrintError(const QString& text) {
    // One UTF-8 line, with the newline appended.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void PrintOut(const QString& text) {
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}
