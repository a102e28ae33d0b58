// vuvozaz-window-screenshot ADDR WINDOW.png COMPOSE.png: connects the main
// window to the gateway at ADDR (password in VUVOZAZ_PASSWORD) on a working
// directory holding a few received messages, filters them and saves what the
// window shows; then saves the compose dialog with a message that GSM-7bit
// cannot carry. Run it with QT_QPA_PLATFORM=offscreen on a machine without a
// display.
#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "api/http_transport.h"
#include "app/vuvozaz_dlg.h"
#include "session.h"
#include "sms/box_file.h"
#include "sms/box_text.h"
#include "sms/sms_messages.h"
#include "sms/to_send_sms.h"
#include "text/fixed_text.h"
#include "window_texts.h"

namespace {
// The picture shows the window, not the message boxes around it.
class SilentNotifier : public Notifier {
public:
    void Notify(const QString&) override {}
};

// A received box as an operator's might look: codes, notices, a reply of
// two lines, a message beyond ASCII.
bool WriteReceivedBox(const QString& path) {
    const char16_t* const rows[][4] = {
        {u"+4917012345678", u"3", u"2024-05-01 12:04:10", u"Your code is 4711. It expires in 10 minutes."},
        {u"+4915198765432", u"1", u"2024-05-01 12:02:55", u"Parcel 0042 arrives today between 14:00 and 16:00"},
        {u"10086", u"2", u"2024-05-01 11:58:31", u"Balance: 12.40 EUR\r\nData left: 3.2 GB"},
        {u"+79161234567", u"3", u"2024-05-01 11:40:02", u"Привет! Код подтверждения: 5521"},
        {u"+4917012345678", u"5", u"2024-05-01 11:21:47", u"Your code is 9090. Do not share it."},
        {u"+441632960961", u"1", u"2024-05-01 10:05:13", u"Meeting moved to 15:30, room 2.14"},
    };
    QString text;
    int num = 0;
    for (const auto& row : rows) {
        text += QStringLiteral("%1|%2|%3|%4|%5\r\n")
                    .arg(num++)
                    .arg(Text(row[0]), Text(row[1]), Text(row[2]), EscapeForFile(Text(row[3])));
    }
    QString why;
    return WriteBoxFile(path, text, why);
}

QWidget* Page(const CVuvozazDlg& window, const char16_t* tab) {
    const auto* tabs = window.findChild<QTabWidget*>();
    for (int index = 0; tabs && index < tabs->count(); ++index) {
        if (tabs->tabText(index) == Text(tab)) return tabs->widget(index);
    }
    return nullptr;
}

// Ticks the message from +4915… and filters on "code", which hides it.
bool FilterReceivedBox(CVuvozazDlg& window) {
    QWidget* page = Page(window, kReceivingBoxTab);
    auto* list = page ? page->findChild<QTableView*>() : nullptr;
    auto* filter = page ? page->findChild<QLineEdit*>() : nullptr;
    if (!list || !filter || list->model()->rowCount() == 0) return false;
    window.findChild<QTabWidget*>()->setCurrentWidget(page);
    list->model()->setData(list->model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    filter->setText(QStringLiteral("code"));
    list->selectRow(0);
    return true;
}
}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: vuvozaz-window-screenshot ADDR WINDOW.png COMPOSE.png\n");
        return 2;
    }
    InitHttpTransport();
    // The user's remembered window size and column widths must not change the picture.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QTemporaryDir workDir;
    if (!workDir.isValid() || !WriteReceivedBox(workDir.filePath(Text(kReceivedBoxFileName)))) {
        std::fprintf(stderr, "cannot write the received box\n");
        return 1;
    }
    SilentNotifier notifier;
    Session session(QDir(workDir.path()), SystemLocalTime, notifier);
    ConnectionSettings settings;
    settings.serverIp = QString::fromLocal8Bit(argv[1]);
    settings.password = qEnvironmentVariable("VUVOZAZ_PASSWORD");
    session.Settings().Store(settings);

    CVuvozazDlg window(session);
    window.resize(1180, 620);
    window.show();
    // The connect's answer comes through the event loop.
    QObject::connect(&window.Connection(), &DeviceConnection::ConnectAttempted, &app, [&] {
        if (!session.Ports().connected) {
            std::fprintf(stderr, "could not connect to %s\n", argv[1]);
            app.exit(1);
            return;
        }
        QTimer::singleShot(300, &app, [&] { app.exit(FilterReceivedBox(window) ? 0 : 1); });
    });
    window.Connection().Connect();
    if (app.exec() != 0) return 1;
    QTimer::singleShot(100, &app, &QApplication::quit);
    app.exec();
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) return 1;

    ToSendSMS compose(session, &window);
    compose.SetNumbersText(QStringLiteral("+4917012345678"));
    compose.SetMessageText(QStringLiteral("Grüße aus Köln! Your table for 4 is booked for Friday, 19:30."));
    compose.show();
    QTimer::singleShot(100, &app, &QApplication::quit);
    app.exec();
    return compose.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
