#include "delete_ussd.h"

#include <optional>

#include "api/requests.h"
#include "session.h"
#include "sms/command_exchange.h"
#include "sms/delete_sms.h"
#include "sms/sms_messages.h"
#include "ussd/ussd_messages.h"

namespace {

// What the gateway's content ends in, after its second ':', when its ports
// have no USSD.
constexpr char16_t kNoUssdRefusal[] = u"\"CDMA not supported ussd\"}";
// Every record of the listed ports.
constexpr int kAllRecords = -1;

// `text` behind its first ':', or all of it when it has none.
QStringView AfterFirstColon(QStringView text) {
    const qsizetype colon = text.indexOf(u':');
    return colon < 0 ? text : text.mid(colon + 1);
}

QString PortList(const DeleteUssdForm& form) {
    return form.selectAll ? QStringLiteral("-1") : BuildPortList(form.portTicked);
}

}  // namespace

DeleteUssdOutcome DeleteOnDevice(Session& session, const DeleteUssdForm& form,
                                 const PortStatus& ports) {
    if (form.selectAll && !ports.AnyUsable()) {
        session.Notify().Notify(QString::fromUtf16(kNoUsablePortMessage));
        return DeleteUssdOutcome::Refused;
    }
    const std::optional<QString> content =
        PostCommand(session, requests::DeleteUssdPorts(PortList(form), kAllRecords),
                    kDeleteUssdPostErrorLog);
    if (!content) return DeleteUssdOutcome::Failed;
    return AfterFirstColon(AfterFirstColon(*content)) == QStringView(kNoUssdRefusal)
               ? DeleteUssdOutcome::NoUssdFunction
               : DeleteUssdOutcome::Deleted;
}

QString DeleteUssdAnswer(DeleteUssdOutcome outcome) {
    switch (outcome) {
        case DeleteUssdOutcome::NoUssdFunction: return QString::fromUtf16(kNoUssdFunctionMessage);
        case DeleteUssdOutcome::Deleted: return QString::fromUtf16(kDeleteUssdSucceedMessage);
        case DeleteUssdOutcome::Refused:
        case DeleteUssdOutcome::Failed: break;
    }
    return {};
}
