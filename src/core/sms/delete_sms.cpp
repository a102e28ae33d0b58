#include "delete_sms.h"

#include "on_the_spot.h"

#include <QStringList>
#include <algorithm>
#include <optional>

#include "api/requests.h"
#include "session.h"
#include "sms/command_exchange.h"
#include "sms/phone_numbers_check.h"
#include "sms/sms_messages.h"

namespace {

constexpr qsizetype kTimeLength = 14;
// The content of the gateway's reply when no message matched.
constexpr char16_t kNoMatchContent[] = u"total:0\"}";

// Digits, commas and blanks: the time fields are not checked any closer.
bool HasOnlyTimeCharacters(const QString& time) {
    return std::all_of(time.begin(), time.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u',' || c == u' ';
    });
}

// The first check the time fields fail, or nullptr: a bound given alone or of
// a length other than 14, then a character that has no place in a time.
const char16_t* CheckTimes(const QString& beginTime, const QString& endTime) {
    const qsizetype begin = beginTime.size();
    const qsizetype end = endTime.size();
    if (begin > 0 && end == 0) return kEndTimeFormatMessage;
    if ((end > 0 && begin == 0) || (begin != 0 && begin != kTimeLength)) {
        return kBeginTimeFormatMessage;
    }
    if (end != 0 && end != kTimeLength) return kEndTimeFormatMessage;
    if (!HasOnlyTimeCharacters(beginTime)) return kBadBeginTimeMessage;
    if (!HasOnlyTimeCharacters(endTime)) return kBadEndTimeMessage;
    return nullptr;
}

// The first check the form fails, in the dialog's order, or an empty text.
QString CheckForm(const DeleteSmsForm& form, const PortStatus& ports) {
    if (form.selectAll && !ports.AnyUsable()) return QString::fromUtf16(kNoUsablePortMessage);
    if (const char16_t* problem = CheckTimes(form.beginTime, form.endTime)) {
        return QString::fromUtf16(problem);
    }
    return CheckPhoneNumbers(form.phoneNums);
}

QString DeleteSmsRequest(const DeleteSmsForm& form) {
    // Only a request that names nothing but the box clears it whole.
    const bool clearBox = form.selectAll && form.beginTime.isEmpty() && form.endTime.isEmpty() &&
                          form.phoneNums.isEmpty();
    return requests::DeleteSms(form.selectAll ? QString() : BuildPortList(form.portTicked),
                               form.phoneNums, form.beginTime, form.endTime,
                               form.receivedBox ? QStringLiteral("r") : QStringLiteral("s"),
                               clearBox ? QStringLiteral("2") : QStringLiteral("1"));
}

}  // namespace

QString BuildPortList(const std::array<bool, kMaxPorts>& ticked) {
    QStringList ports;
    for (int port = 1; port <= kMaxPorts; ++port) {
        if (ticked[size_t(port - 1)]) ports << QString::number(port);
    }
    return ports.join(u',');
}

void DeleteOnDevice(Session& session, QObject* context, const DeleteSmsForm& form,
                    const PortStatus& ports, DeleteSmsDone done) {
    if (const QString problem = CheckForm(form, ports); !problem.isEmpty()) {
        session.Notify().Notify(problem);
        return done(DeleteSmsOutcome::Refused);
    }
    RunCommand(session, context, QString::fromUtf16(kDeletingSmsWait), Endpoint::TaskHandle,
               DeleteSmsRequest(form), kSendSmsPostErrorLog, [done = std::move(done)](const CommandResult& result) {
                   if (!result.content) return done(DeleteSmsOutcome::Failed);
                   done(*result.content == QStringView(kNoMatchContent) ? DeleteSmsOutcome::NoMatch
                                                                        : DeleteSmsOutcome::Deleted);
               });
}

DeleteSmsOutcome DeleteOnDevice(Session& session, const DeleteSmsForm& form, const PortStatus& ports) {
    return OnTheSpot(DeleteSmsOutcome::Failed, [&](DeleteSmsDone done) {
        DeleteOnDevice(session, nullptr, form, ports, std::move(done));
    });
}

QString DeleteSmsAnswer(DeleteSmsOutcome outcome) {
    switch (outcome) {
        case DeleteSmsOutcome::NoMatch: return QString::fromUtf16(kNoMatchSmsMessage);
        case DeleteSmsOutcome::Deleted: return QString::fromUtf16(kDeleteSmsSucceedMessage);
        case DeleteSmsOutcome::Refused:
        case DeleteSmsOutcome::Failed: break;
    }
    return {};
}
