#include "delete_sms_command.h"

#include <initializer_list>
#include <optional>

#include "cli_session.h"
#include "port_list_argument.h"
#include "port_states.h"
#include "sms/delete_sms.h"

namespace {

// What `delete-sms` was asked to do: the dialog's controls as they would hold it.
struct DeleteSmsArguments {
    DeleteSmsForm form;
    bool help = false;
};

struct ValuedOption {
    QString name;
    std::optional<QString>* value;
};

// Takes the next word when it is one of `options` with its value. A value
// missing or given twice is reported and sets `bad`.
bool TakeValued(ArgReader& reader, std::initializer_list<ValuedOption> options, bool& bad) {
    for (const ValuedOption& option : options) {
        QString value;
        if (!reader.TakeValue(option.name, value)) {
            bad = reader.Failed();
            if (bad) return false;
            continue;
        }
        if (option.value->has_value()) {
            PrintError(QStringLiteral("delete-sms: %1 given twice").arg(option.name));
            bad = true;
            return false;
        }
        *option.value = value;
        return true;
    }
    return false;
}

bool ReadBox(const QString& box, DeleteSmsForm& form) {
    if (box != u"s" && box != u"r") {
        PrintError(QStringLiteral("--box takes s (the sent box) or r (the received box); not %1")
                       .arg(box));
        return false;
    }
    form.receivedBox = box == u"r";
    return true;
}

// Nothing, after saying why on standard error, when the arguments are not
// ones the dialog's controls could hold.
std::optional<DeleteSmsArguments> ParseDeleteSmsArguments(const QStringList& args) {
    DeleteSmsArguments parsed;
    std::optional<QString> box, ports, numbers, begin, end;
    ArgReader reader(args);
    while (!reader.AtEnd()) {
        bool bad = false;
        if (TakeValued(reader,
                       {{QStringLiteral("--box"), &box},
                        {QStringLiteral("--ports"), &ports},
                        {QStringLiteral("--numbers"), &numbers},
                        {QStringLiteral("--begin"), &begin},
                        {QStringLiteral("--end"), &end}},
                       bad)) {
            continue;
        }
        if (bad) return std::nullopt;
        if (reader.TakeFlag(QStringLiteral("--all-ports"))) {
            parsed.form.selectAll = true;
        } else if (reader.TakeFlag(QStringLiteral("--help"))) {
            parsed.help = true;
            return parsed;
        } else {
            PrintError(QStringLiteral("delete-sms: unexpected %1").arg(reader.Peek()));
            return std::nullopt;
        }
    }
    if (ports && parsed.form.selectAll) {
        PrintError(QStringLiteral("delete-sms takes one of --ports LIST and --all-ports"));
        return std::nullopt;
    }
    if (box && !ReadBox(*box, parsed.form)) return std::nullopt;
    if (ports && !ReadPortList(*ports, parsed.form.portTicked)) return std::nullopt;
    // The rest goes as typed: the dialog's checks judge it, in their order.
    parsed.form.phoneNums = numbers.value_or(QString());
    parsed.form.beginTime = begin.value_or(QString());
    parsed.form.endTime = end.value_or(QString());
    return parsed;
}

}  // namespace

int RunDeleteSmsCommand(const GlobalOptions& options) {
    const std::optional<DeleteSmsArguments> args = ParseDeleteSmsArguments(options.commandArgs);
    if (!args) return kExitUsage;
    if (args->help) {
        PrintOut(QString::fromLatin1(kDeleteSmsUsage));
        return kExitDone;
    }

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    Session& session = cli->Get();
    if (!FetchPortStates(session)) return kExitFailed;
    const QString answer = DeleteSmsAnswer(DeleteOnDevice(session, args->form, session.Ports()));
    if (answer.isEmpty()) return kExitFailed;  // the refusal or failure is on standard error
    PrintOut(answer);
    return kExitDone;
}
