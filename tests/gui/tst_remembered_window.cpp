/*
 * Checks what ConsoleWindow keeps for the next run in a configuration directory private to each
 * test: the confirmed server address and user but not the password, the window's place and size,
 * and the widths of columns the operator dragged on the "SMS Receiving Box" list. Each test runs
 * one window, destroys it, then opens a second and compares.
 */
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include "app/startup_options.h"
#include "console_window.h"
#include "device/remembered_settings.h"
#include "find_controls.h"
#include "list_file_bytes.h"
#include "scripted_server.h"
#include "temp_config_home.h"

namespace {
const std::string kFourPorts = "{\"result\":\"ok\",\"content\":\"portnum:4;portstate:0,0,0,0;\"}";
const QString kReceivedTab = QStringLiteral("SMS Receiving Box");
constexpr int kNumberColumn = 1;

// A received box whose rows the columns would be fitted to.
void WriteReceivedBox(const TempWorkDir& dir) {
    // Two rows give the list some content to fit its columns to.
    dir.Write(QStringLiteral("recvsms.txt"), ListFileBytes(QStringLiteral("0|+4915112345678|3|2012-12-25 17:00:00|hello\r\n"
                                                                          "1|10010|4|2012-12-24 09:30:00|second\r\n")));
}

QHeaderView* ReceivedColumns(ConsoleWindow& console) {
    QWidget* page = console.ShowPage(kReceivedTab);
    auto* list = page ? page->findChild<QTableView*>() : nullptr;
    // Null when the page or its table cannot be found.
    return list ? list->horizontalHeader() : nullptr;
}

// The operator drags the right edge of `column` by `by` pixels.
void DragColumnEdge(QHeaderView& header, int column, int by) {
    // One pixel inside the right edge of the section, at mid-height of the header, where the
    // resize handle is grabbed.
    const QPoint edge(header.sectionViewportPosition(column) + header.sectionSize(column) - 1, header.height() / 2);
    QTest::mousePress(header.viewport(), Qt::LeftButton, {}, edge);
    // The pointer moves in two steps before the release at the final position.
    QTest::mouseMove(header.viewport(), edge + QPoint(by / 2, 0));
    QTest::mouseMove(header.viewport(), edge + QPoint(by, 0));
    QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, edge + QPoint(by, 0));
}
}  // namespace

// What the window remembers for the next run, in a configuration directory
// of the test's own.
class RememberedWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempConfigHome> config_;

private Q_SLOTS:
    // A fresh configuration home per test, removed in cleanup, so nothing remembered carries over
    // between tests.
    void init() { config_ = std::make_unique<TempConfigHome>(); }
    void cleanup() { config_.reset(); }

    void confirmedAddressAndUserComeBackWithoutThePassword() {
        ScriptedServer server;
        server.QueueBody(kFourPorts);
        {
            ConsoleWindow console;
            console.dialogs.Queue(AnswerSystemSet(server.Address(), QStringLiteral("operator-7"),
                                                  QStringLiteral("pw-5d1f-secret")));
            console.Press(QStringLiteral("system"));
            console.WaitForConnect();
            QVERIFY(console.session.Ports().connected);
        }
        QFile conf(RememberedSettingsPath());
        QVERIFY(conf.open(QIODevice::ReadOnly));
        const QByteArray written = conf.readAll();
        QVERIFY2(written.contains("operator-7"), written.constData());
        // The user name must reach the settings file and the password must not.
        QVERIFY2(!written.contains("pw-5d1f"), written.constData());

        // The next run's "system" dialog opens with them, and an empty password.
        ConsoleWindow next;
        // Empty startup options leave the remembered values to fill the session settings.
        ApplyStartupOptions(ParseStartupOptions({}), next.session.Settings());
        QStringList shown;
        next.dialogs.Queue([&shown](QDialog& dialog) {
            for (const char* label : {"server ip :", "user name :", "password :"}) {
                const auto* edit = ControlLabelled<QLineEdit>(dialog, QString::fromLatin1(label));
                shown << (edit ? edit->text() : QStringLiteral("no field"));
            }
            dialog.reject();
        });
        next.Press(QStringLiteral("system"));
        // A missing field shows as "no field" and fails the comparison.
        QCOMPARE(shown, QStringList({server.Address(), QStringLiteral("operator-7"), QString()}));
    }

    // The window opens where and as large as it closed, and a column the
    // operator dragged keeps its width although the next run fits the
    // columns to its rows.
    void placeAndDraggedColumnsComeBack() {
        int dragged = 0;
        {
            ConsoleWindow console(WriteReceivedBox);
            console.window.setGeometry(37, 45, 900, 610);
            QHeaderView* columns = ReceivedColumns(console);
            QVERIFY(columns);
            const int fitted = columns->sectionSize(kNumberColumn);
            DragColumnEdge(*columns, kNumberColumn, 57);
            dragged = columns->sectionSize(kNumberColumn);
            // A drag of 57 pixels must widen the column by more than 40 to count as taken.
            QVERIFY2(dragged > fitted + 40, qPrintable(QStringLiteral("%1 -> %2").arg(fitted).arg(dragged)));
            // The window is closed, not just destroyed, before the next run opens.
            QVERIFY(console.window.close());
        }
        ConsoleWindow next(WriteReceivedBox);
        QCOMPARE(next.window.geometry(), QRect(37, 45, 900, 610));
        QHeaderView* columns = ReceivedColumns(next);
        QVERIFY(columns);
        QCOMPARE(columns->sectionSize(kNumberColumn), dragged);
    }

    // Widths edited into something the list cannot use are not taken.
    void unusableRememberedWidthsAreIgnored() {
        int fitted = 0;
        {
            ConsoleWindow console(WriteReceivedBox);
            fitted = ReceivedColumns(console)->sectionSize(kNumberColumn);
        }
        // With a negative and a non-numeric entry the list is not used, so the column gets its
        // fitted width again.
        RememberedSettings().setValue(QStringLiteral("columns/") + kReceivedTab, QStringLiteral("40,-5,30,x"));
        ConsoleWindow next(WriteReceivedBox);
        QCOMPARE(ReceivedColumns(next)->sectionSize(kNumberColumn), fitted);
        // That first window was destroyed without close(), and the next one opens at 1140 by 680.
        QCOMPARE(next.window.size(), QSize(1140, 680));
    }
};

QTEST_MAIN(RememberedWindowTest)
#include "tst_remembered_window.moc"
