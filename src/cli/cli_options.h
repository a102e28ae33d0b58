#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <utility>

#include "device/connection_settings.h"

// Exit codes of every command.
// 3: the gateway took a message whose results cannot be followed.
enum ExitCode { kExitDone = 0, kExitFailed = 1, kExitUsage = 2, kExitSentUnfollowed = 3 };

// How a command prints what it was asked for.
enum class OutputFormat { Table, Json, Csv };

// What comes before the command word: where the gateway is, as whom, and
// how to answer.
struct GlobalOptions {
    ConnectionSettings settings;
    QString workDir = QStringLiteral(".");
    bool json = false;
    // A list command's own --format (or --json), which wins over --json.
    std::optional<OutputFormat> listFormat;
    bool passwordFromStdin = false;
    bool help = false;
    bool version = false;
    QString command;
    QStringList commandArgs;

    OutputFormat ListFormat() const {
        return listFormat.value_or(json ? OutputFormat::Json : OutputFormat::Table);
    }
};

// Parses the global options; on bad usage prints why on standard error and
// returns nothing. The address and user name the window remembers stand
// where --server or --user is not given.
std::optional<GlobalOptions> ParseGlobalOptions(const QStringList& args);

// Takes a list command's "--format table|json|csv" and "--json" (its
// synonym for json) out of its arguments; false, after saying why on
// standard error, for an unknown format.
bool TakeListFormat(GlobalOptions& options);

// Fills settings.password from VUVOZAZ_PASSWORD or, when asked, from the
// first line of standard input.
void ReadPassword(GlobalOptions& options);

// Walks one command's arguments: its options and its positional words.
class ArgReader {
public:
    explicit ArgReader(QStringList args) : args_(std::move(args)) {}

    bool AtEnd() const { return next_ >= args_.size(); }
    const QString& Peek() const { return args_[next_]; }
    QString Take() { return args_[next_++]; }

    // Takes "--name VALUE" or "--name=VALUE" when it comes next. A missing
    // value is reported on standard error and sets Failed().
    bool TakeValue(const QString& name, QString& value);
    // TakeValue for an option given at most once: a second one is reported
    // on standard error as "COMMAND: NAME given twice" and sets Failed().
    bool TakeValueOnce(const QString& command, const QString& name, std::optional<QString>& value);
    // TakeValueOnce for whichever of `options` (name, where its value goes)
    // comes next.
    bool TakeOneOf(const QString& command,
                   std::initializer_list<std::pair<QString, std::optional<QString>*>> options);
    bool TakeFlag(const QString& name);
    bool Failed() const { return failed_; }

private:
    QStringList args_;
    qsizetype next_ = 0;
    bool failed_ = false;
};

void PrintError(const QString& text);
void PrintOut(const QString& text);
