/*
 * Runs `recv` on the named box under the work-directory lock. It fetches once and prints only the
 * rows that fetch added.
 */
#include "recv_command.h"

#include "local_sms_box.h"
#include "session.h"
#include "sms/sms_box.h"
#include "sms_box_output.h"

int RunRecvCommand(const GlobalOptions& options) {
    return RunOnLocalSmsBox(options, kRecvUsage, BoxUse::Rewrites, [&options](Session& session, SmsBox& box) {
        // New records go on top, so rows 0 to newRows-1 are this fetch's rows; two earlier rows
        // plus three new ones give newRows 3.
        const int rowsBefore = box.rowCount();
        const bool fetched = box.Receive();
        const int newRows = box.rowCount() - rowsBefore;
        // Printed before the failure check, so any rows added before a failure still show.
        PrintRows(options, SmsBoxRows(box, 0, newRows));
        if (!fetched) {
            PrintError(QStringLiteral("recv failed; the run log %1 says why")
                           .arg(session.Log().FilePath()));
            return int(kExitFailed);
        }
        return int(kExitDone);
    });
}
