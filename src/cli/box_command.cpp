#include "box_command.h"

#include "local_sms_box.h"
#include "sms/sms_box.h"
#include "sms_box_output.h"

int RunBoxCommand(const GlobalOptions& options) {
    return RunOnSmsBoxArgument(options, kBoxUsage, BoxUse::Reads, [&options](Session& session, const SmsBoxKind& kind) {
        // Printed as the file is read, without making the list's rows.
        const std::optional<SmsBoxFile> file = SmsBoxFile::Read(session, kind);
        if (!file) return BoxFileNotOpened(session);
        PrintRows(options, SmsBoxRows(*file));
        return int(kExitDone);
    });
}
