#include "box_command.h"

#include "local_sms_box.h"
#include "sms/sms_box.h"
#include "sms_box_output.h"

int RunBoxCommand(const GlobalOptions& options) {
    return RunOnLocalSmsBox(options, kBoxUsage, BoxUse::Reads, [&options](Session&, SmsBox& box) {
        const int rows = box.rowCount();
        PrintOut(options.json ? SmsBoxJson(box, 0, rows) : SmsBoxTable(box, 0, rows));
        return int(kExitDone);
    });
}
