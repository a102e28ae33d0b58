#include <QProcess>
#include <QtTest>

#include "app/startup_options.h"
#include "device/settings_store.h"
#include "files/work_dir_lock.h"
#include "temp_work_dir.h"

class StartupOptionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void prefillsAddressAndUserOrRefuses_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("serverIp");  // what the settings hold afterwards
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("error");  // a part of the complaint; empty when none
        const QString defaultServer = QString::fromUtf16(ConnectionSettings::kDefaultServerIp);
        const QString defaultUser = QString::fromUtf16(ConnectionSettings::kDefaultUserName);
        QTest::newRow("nothing") << QStringList() << defaultServer << defaultUser << "";
        QTest::newRow("both as next words")
            << QStringList({"--server", "127.0.0.1:8080", "--user", "op"}) << "127.0.0.1:8080"
            << "op"
            << "";
        QTest::newRow("both after =")
            << QStringList({"--user=op", "--server=127.0.0.1"}) << "127.0.0.1"
            << "op"
            << "";
        QTest::newRow("empty address") << QStringList({"--server", ""}) << "" << defaultUser << "";
        QTest::newRow("letter in the address")
            << QStringList({"--server", "127.0.0.1x"}) << defaultServer << defaultUser
            << "Something wrong with Server IP address!";
        QTest::newRow("address of 21 characters")
            << QStringList({"--server", QString(21, u'1')}) << defaultServer << defaultUser
            << "at most 20 characters";
        QTest::newRow("address of 20 characters") << QStringList({"--server", QString(20, u'1')})
                                                  << QString(20, u'1') << defaultUser << "";
        QTest::newRow("user of 101 characters")
            << QStringList({"--user", QString(101, u'u')}) << defaultServer << defaultUser
            << "at most 100 characters";
        QTest::newRow("address missing")
            << QStringList({"--user", "op", "--server"}) << defaultServer << defaultUser
            << "--server needs a value";
        QTest::newRow("a password") << QStringList({"--password", "secret"}) << defaultServer
                                    << defaultUser << "never given on the command line";
        QTest::newRow("a stray word") << QStringList({"connect"}) << defaultServer << defaultUser
                                      << "unknown argument connect";
    }
    void prefillsAddressAndUserOrRefuses() {
        QFETCH(QStringList, args);
        QFETCH(QString, serverIp);
        QFETCH(QString, userName);
        QFETCH(QString, error);
        SettingsStore settings;

        const StartupOptions options = ParseStartupOptions(args);
        if (options.error.isEmpty()) ApplyStartupOptions(options, settings);

        QVERIFY2(error.isEmpty() ? options.error.isEmpty() : options.error.contains(error),
                 qPrintable(options.error));
        QCOMPARE(settings.Snapshot().serverIp, serverIp);
        QCOMPARE(settings.Snapshot().userName, userName);
        QCOMPARE(settings.Snapshot().password, QString());
    }

    void programAnswersHelpVersionAndBadUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");  // the start of standard output
        QTest::addColumn<QByteArray>("err");  // a part of standard error
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << QByteArray("usage: vuvozaz [--server ADDR]") << QByteArray();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("Vuvozaz 1.0\n")
                                 << QByteArray();
        QTest::newRow("bad address")
            << QStringList({"--server", "10.0.0.x"}) << 2 << QByteArray()
            << QByteArray("vuvozaz: --server 10.0.0.x: Something wrong with Server IP address!\n");
        QTest::newRow("password") << QStringList({"--password", "x"}) << 2 << QByteArray()
                                  << QByteArray("see vuvozaz --help");
    }
    void programAnswersHelpVersionAndBadUsage() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QProcess program;

        program.start(QStringLiteral(VUVOZAZ_PATH), args);

        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QByteArray printed = program.readAllStandardOutput();
        QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), printed.constData());
        if (out == "Vuvozaz 1.0\n") QCOMPARE(printed, out);
        QVERIFY2(program.readAllStandardError().contains(err), qPrintable(err));
    }

    // A second console on a directory in use would overwrite its rows.
    void aSecondConsoleOnTheSameDirectoryRefusesToStart() {
        TempWorkDir dir;
        WorkDirLock first(dir.Dir());
        QString why;
        QVERIFY2(first.Take(std::chrono::milliseconds(0), why), qPrintable(why));
        QProcess second;
        second.setWorkingDirectory(dir.Dir().path());
        second.setReadChannel(QProcess::StandardError);

        second.start(QStringLiteral(VUVOZAZ_PATH), {});

        const QByteArray expected = QStringLiteral("vuvozaz: %1 is in use by another console (process %2).\n")
                                        .arg(QDir::toNativeSeparators(dir.Dir().absolutePath()))
                                        .arg(QCoreApplication::applicationPid())
                                        .toUtf8();
        QByteArray err;
        QDeadlineTimer deadline(30000);
        while (!err.contains(expected) && !deadline.hasExpired() && second.waitForReadyRead(1000)) {
            err += second.readAllStandardError();
        }
        // Then it shows the same words in a message box, which nobody answers here.
        second.kill();
        second.waitForFinished(5000);
        QVERIFY2(err.contains(expected), err.constData());
    }
};

QTEST_MAIN(StartupOptionsTest)
#include "tst_startup_options.moc"
