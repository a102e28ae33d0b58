#include "desktop_notifications.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QPointer>

#include "text/fixed_text.h"
#include "text/unit_scan.h"
#include "window_texts.h"

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kDefaultAction = QStringLiteral("default");

// The first line of a message, as a notification body shows it: some
// services read markup there, and a sender's text must stay text.
QString FirstLine(const QString& body) {
    const qsizetype end = IndexOfAnyOf(body, u'\r', u'\n', u'\n');
    return (end < 0 ? body : body.left(end)).toHtmlEscaped();
}

// What a click on a notification shows.
std::function<void(const SmsBoxRow&)> clicked;

class DBusArrivals : public QObject, public ArrivalNotifier {
    Q_OBJECT

public:
    explicit DBusArrivals(QObject* parent) : QObject(parent) {
        // Without a session bus to find, none is started for us.
        const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !QFileInfo::exists(runtimeBus)) return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        present_ = bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(kService);
        if (present_) {
            bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                        SLOT(OnActionInvoked(uint, QString)));
        }
    }

    void MessagesArrived(const std::vector<SmsBoxRow>& rows) override {
        if (!present_) return;
        for (const SmsBoxRow& row : rows) {
            QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
            call << Text(kAppName) << uint(0) << QStringLiteral("vuvozaz")
                 << Text(kArrivalTitle).arg(row.phoneNum, row.port) << FirstLine(row.body)
                 << QStringList{kDefaultAction, Text(kShowAction)} << QVariantMap() << int(-1);
            auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
            connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, row](QDBusPendingCallWatcher* done) {
                const QDBusPendingReply<uint> id = *done;
                if (id.isValid()) shown_.insert(id.value(), row);
                done->deleteLater();
            });
        }
    }

private Q_SLOTS:
    void OnActionInvoked(uint id, const QString& action) {
        const auto row = shown_.constFind(id);
        if (row == shown_.constEnd() || action != kDefaultAction) return;
        if (clicked) clicked(*row);
        shown_.erase(row);
    }

private:
    bool present_ = false;
    QHash<uint, SmsBoxRow> shown_;
};

// Made at the first message, so that a window that never announces one
// never looks for the bus.
// It lives as long as the application, whose thread its calls answer on.
DBusArrivals& Desktop() {
    static QPointer<DBusArrivals> desktop;
    if (!desktop) desktop = new DBusArrivals(QCoreApplication::instance());
    return *desktop;
}

ArrivalNotifier* forTests = nullptr;

}  // namespace

ArrivalNotifier& DesktopArrivals() { return forTests ? *forTests : Desktop(); }

void OnArrivalClicked(std::function<void(const SmsBoxRow&)> show) { clicked = std::move(show); }

void UseArrivalNotifierForTests(ArrivalNotifier* notifier) { forTests = notifier; }

#include "desktop_notifications.moc"
