#include "check_reply.h"

#include "run_log.h"

int CheckReply(QString& reply, RunLog& runLog) {
    if (reply.indexOf(u"ok", 1) < 0) {
        runLog.WriteRunLog(reply);
        return -1;
    }
    static constexpr QStringView kContentKey = u"\"content\":";
    const qsizetype key = reply.indexOf(kContentKey);
    // The key, then the opening quote of its value.
    reply.remove(0, key >= 0 ? key + kContentKey.size() + 1 : kContentKey.size());
    return 0;
}
