// vuvozaz-window-screenshot ADDR OUT.png: connects the main window to the
// gateway at ADDR (password in VUVOZAZ_PASSWORD), lets it settle and saves
// what it shows. Run it with QT_QPA_PLATFORM=offscreen on a machine without
// a display.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "api/http_transport.h"
#include "session.h"
#include "app/vuvozaz_dlg.h"

namespace {
// The picture shows the window, not the message boxes around it.
class SilentNotifier : public Notifier {
public:
    void Notify(const QString&) override {}
};
}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: vuvozaz-window-screenshot ADDR OUT.png\n");
        return 2;
    }
    InitHttpTransport();
    SilentNotifier notifier;
    Session session(QDir::temp(), SystemLocalTime, notifier);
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
        QTimer::singleShot(300, &app, &QApplication::quit);
    });
    window.Connection().Connect();
    if (app.exec() != 0) return 1;
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
