/*
 * Runs `ussd box`. It parses one port and --reset, opens a session under the work directory's lock
 * and fetches the port states. It then builds a UssdBox for the port, resets it first when asked,
 * receives the port's records and prints the box's rows in the chosen list format.
 */
#include "ussd_box_command.h"

#include <algorithm>
#include <array>
#include <optional>

#include "cli_session.h"
#include "port_list_argument.h"
#include "port_states.h"
#include "row_output.h"
#include "ussd/ussd_box.h"

namespace {

// `port` is 1-based once parsed.
struct UssdBoxArguments {
    int port = 0;
    bool reset = false;
    bool help = false;
};

// Nothing, after saying why on standard error, unless one port is given.
std::optional<UssdBoxArguments> ParseUssdBoxArguments(const QStringList& args) {
    UssdBoxArguments parsed;
    std::optional<QString> port;
    ArgReader reader(args);
    while (!reader.AtEnd()) {
        QString value;
        // A later --port replaces an earlier one; only the last reaches the check below.
        if (reader.TakeValue(QStringLiteral("--port"), value)) {
            port = value;
        } else if (reader.Failed()) {
            return std::nullopt;
        } else if (reader.TakeFlag(QStringLiteral("--reset"))) {
            parsed.reset = true;
        } else if (reader.TakeFlag(QStringLiteral("--help"))) {
            parsed.help = true;
            return parsed;
        } else {
            PrintError(QStringLiteral("ussd box: unexpected %1").arg(reader.Peek()));
            return std::nullopt;
        }
    }
    // The value goes through the port-list reader, but it must tick exactly one port: a list
    // ticking two or none is refused.
    std::array<bool, kMaxPorts> ticked{};
    if (!port || !ReadPortList(*port, ticked) || std::ranges::count(ticked, true) != 1) {
        PrintError(QStringLiteral("ussd box needs --port N, one port from 1 to 32"));
        return std::nullopt;
    }
    // The ticked index counts from 0, hence the + 1: ticked[2] gives port 3.
    parsed.port = int(std::ranges::find(ticked, true) - ticked.begin()) + 1;
    return parsed;
}

PrintedRows UssdBoxRows(const UssdBox& box) {
    const ListColumns columns = UssdBox::PrintedColumns();
    PrintedRows printed{ColumnNames(columns), columns.num, {}};
    // The columns are copied into the walk but the box is held by reference, so the rows must be
    // walked while the box lives.
    printed.walk = [&box, columns](const RowVisitor& visit) {
        for (int row = 0; row < box.rowCount(); ++row) {
            visit(row, [&](int column, QString& room) {
                room = box.data(box.index(row, columns.printed[size_t(column)].column), Qt::DisplayRole).toString();
                return QStringView(room);
            });
        }
    };
    return printed;
}

}  // namespace

int RunUssdBoxCommand(const GlobalOptions& options, const QStringList& args) {
    const std::optional<UssdBoxArguments> parsed = ParseUssdBoxArguments(args);
    if (!parsed) return kExitUsage;
    if (parsed->help) {
        PrintOut(QString::fromLatin1(kUssdBoxUsage));
        return kExitDone;
    }

    const std::unique_ptr<CliSession> cli = CliSession::Open(options);
    if (!cli) return kExitUsage;
    // The begin-time files are rewritten.
    if (!cli->LockWorkDir()) return kExitFailed;
    Session& session = cli->Get();
    if (!FetchPortStates(session)) return kExitFailed;
    // Parsing bounds the port to 1 to kMaxPorts before it is narrowed to uint8_t.
    UssdBox box(session, std::uint8_t(parsed->port));
    // Choosing the same port again restarts the begin times, which is what --reset asks for.
    if (parsed->reset) box.ChangePort(std::uint8_t(parsed->port));
    // The message names the run log's path, since the reason is written there.
    if (!box.Receive()) {
        PrintError(QStringLiteral("ussd box: nothing fetched (see the message above or the run log %1)")
                       .arg(session.Log().FilePath()));
        return kExitFailed;
    }
    PrintedRows printed = UssdBoxRows(box);
    // The table numbers its rows itself, so there the record's number goes
    // by a name of its own.
    if (options.ListFormat() == OutputFormat::Table) printed.columns[0] = QStringLiteral("record");
    PrintRows(options, printed);
    return kExitDone;
}
