/*
 * Drives the console's main window for GUI tests. Because the header declares `dir` before
 * `session`, the directory exists and is prepared before the session reads it, and the window is
 * built last. Each wait polls through the event loop until the session's queues report idle or the
 * connection stops connecting, failing after 60 seconds.
 */
#include "console_window.h"

#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "api/exchange_queue.h"
#include "files/file_queue.h"
#include "find_controls.h"
#include "scripted_server.h"

namespace {
// Runs `prepare` before the Session is built, so the files are there when the session starts.
QDir Prepared(const TempWorkDir& dir, const std::function<void(const TempWorkDir&)>& prepare) {
    if (prepare) prepare(dir);
    return dir.Dir();
}
}  // namespace

ConsoleWindow::ConsoleWindow(const std::function<void(const TempWorkDir&)>& prepare, Opening opening)
    : session(Prepared(dir, prepare), SystemLocalTime, notifier) {
    // Shown without running the event loop, which would hand the boxes' rows back.
    window.show();
    // Returns straight after show, so a test can observe the window before its box files are read.
    if (opening == Opening::BoxesBeingRead) return;
    if (!QTest::qWaitForWindowExposed(&window)) qWarning("the main window was not exposed");
    WaitForFiles();
}

void ConsoleWindow::Press(const QString& caption) {
    QPushButton* button = ButtonNamed(window, caption);
    QVERIFY2(button, qPrintable(caption));
    QTest::mouseClick(button, Qt::LeftButton);
}

void ConsoleWindow::ConnectTo(const ScriptedServer& server) {
    // The answer is queued before the click, because the dialog runs modally inside it; the null
    // user name leaves that field as it opened.
    dialogs.Queue(AnswerSystemSet(server.Address(), QString(), QStringLiteral("pw")));
    Press(QStringLiteral("system"));
    WaitForConnect();
}

void ConsoleWindow::WaitForConnect() {
    // The connect's query waits off the window's thread; its outcome comes
    // back through the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(!window.Connection().Connecting(), 60000);
}

void ConsoleWindow::WaitForExchanges() {
    ExchangeQueue* exchanges = session.Exchanges();
    FileQueue* files = session.Files();
    QVERIFY(exchanges && files);
    // A save handed back may start the next exchange, as a delete's reload does.
    QTRY_VERIFY_WITH_TIMEOUT(exchanges->Idle() && files->Idle(), 60000);
}

void ConsoleWindow::WaitForFiles() {
    FileQueue* files = session.Files();
    QVERIFY(files);
    QTRY_VERIFY_WITH_TIMEOUT(files->Idle(), 60000);
}

QStringList ConsoleWindow::PortRows() const {
    QStringList rows;
    const auto* view = ControlLabelled<QTableView>(window, QStringLiteral("ports info \uFF1A"));
    // A one-entry list rather than an empty one, so a comparison against expected rows fails
    // visibly.
    if (!view) return {QStringLiteral("no port list")};
    const QAbstractItemModel& model = *view->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        rows << model.index(row, 0).data().toString() + u' ' +
                    model.index(row, 1).data().toString();
    }
    return rows;
}

QWidget* ConsoleWindow::ShowPage(const QString& tab) {
    // The first widget whose accessible name equals `tab` wins.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->accessibleName() != tab) continue;
        window.findChild<QTabWidget*>()->setCurrentWidget(widget);
        return widget;
    }
    return nullptr;
}
