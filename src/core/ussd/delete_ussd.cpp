/*
 * Posts one deleteussd command for the dialog's ports and turns the gateway's reply into an
 * outcome. The result is Refused when Select_all finds no usable port, Failed when no content came
 * back, and NoUssdFunction when the content after its second ':' is the refusal text; otherwise it
 * is Deleted. The blocking overload wraps the other through OnTheSpot with a null context.
 * DeleteUssdAnswer gives the words for the two gateway answers.
 */
#include "delete_ussd.h"

#include "on_the_spot.h"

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
    // For "a:b:c" one call gives "b:c" and a second gives "c", which is how the reply check
    // reaches the part after the second ':'.
    const qsizetype colon = text.indexOf(u':');
    return colon < 0 ? text : text.mid(colon + 1);
}

QString PortList(const DeleteUssdForm& form) {
    // "-1" asks for every port; otherwise the ticked ports go out as BuildPortList joins them.
    return form.selectAll ? QStringLiteral("-1") : BuildPortList(form.portTicked);
}

}  // namespace

void DeleteOnDevice(Session& session, QObject* context, const DeleteUssdForm& form,
                    const PortStatus& ports, DeleteUssdDone done) {
    // Only Select_all is checked against usable ports; ticked ports go out as they are.
    if (form.selectAll && !ports.AnyUsable()) {
        session.Notify().Notify(QString::fromUtf16(kNoUsablePortMessage));
        return done(DeleteUssdOutcome::Refused);
    }
    RunCommand(session, context, QString::fromUtf16(kDeletingUssdWait), Endpoint::TaskHandle,
               requests::DeleteUssdPorts(PortList(form), kAllRecords), kDeleteUssdPostErrorLog,
               [done = std::move(done)](const CommandResult& result) {
                   if (!result.content) return done(DeleteUssdOutcome::Failed);
                   // The whole remainder must equal the refusal exactly; any other content counts
                   // as deleted.
                   done(AfterFirstColon(AfterFirstColon(*result.content)) == QStringView(kNoUssdRefusal)
                            ? DeleteUssdOutcome::NoUssdFunction
                            : DeleteUssdOutcome::Deleted);
               });
}

DeleteUssdOutcome DeleteOnDevice(Session& session, const DeleteUssdForm& form, const PortStatus& ports) {
    return OnTheSpot(DeleteUssdOutcome::Failed, [&](DeleteUssdDone done) {
        DeleteOnDevice(session, nullptr, form, ports, std::move(done));
    });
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
