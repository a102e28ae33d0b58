/*
 * Tests the command-line options of the console. Some tests run in-process through
 * ParseStartupOptions, ApplyStartupOptions and SettingsStore. Others start the built program as a
 * child process from VUVOZAZ_PATH and check its files, exit codes and standard output and error.
 * The child tests read standard error through ErrorsUntil, and use Stop for children that would
 * otherwise stay open with a window or a message box. Temporary work directories, a temporary
 * config home and an environment with XDG_DATA_HOME set keep every run away from the user's real
 * files.
 */
#include <QProcess>
#include <QtTest>

#include "app/startup_options.h"
#include "device/remembered_settings.h"
#include "device/settings_store.h"
#include "files/work_dir_lock.h"
#include "temp_config_home.h"
#include "temp_work_dir.h"

namespace {
// Standard error of `program` until it holds `expected` or 30 s have passed.
QByteArray ErrorsUntil(QProcess& program, const QByteArray& expected) {
    // waitForReadyRead waits on the current read channel, so callers set it to StandardError
    // first. The loop also ends when no data arrives for one second, and when the process has
    // exited.
    QByteArray err;
    QDeadlineTimer deadline(30000);
    while (!err.contains(expected) && !deadline.hasExpired() && program.waitForReadyRead(1000)) {
        err += program.readAllStandardError();
    }
    return err;
}

// Ends a console that nobody can close here: it shows a window or a message box.
void Stop(QProcess& program) {
    // Kills at once rather than asking the program to quit; the wait lets the process be reaped
    // before the QProcess is destroyed.
    program.kill();
    program.waitForFinished(5000);
}
}  // namespace

class StartupOptionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void prefillsAddressAndUserOrRefuses_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("serverIp");  // what the settings hold afterwards
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("error");  // a part of the complaint; empty when none
        // The defaults come from ConnectionSettings itself, so these rows follow any change to
        // them.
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
        // An empty address is accepted and replaces the default with an empty string, without a
        // complaint.
        QTest::newRow("empty address") << QStringList({"--server", ""}) << "" << defaultUser << "";
        QTest::newRow("letter in the address")
            << QStringList({"--server", "127.0.0.1x"}) << defaultServer << defaultUser
            << "Something wrong with Server IP address!";
        // 20 characters is the longest address accepted; the next row shows 20 passes where 21
        // fails.
        QTest::newRow("address of 21 characters")
            << QStringList({"--server", QString(21, u'1')}) << defaultServer << defaultUser
            << "at most 20 characters";
        QTest::newRow("address of 20 characters") << QStringList({"--server", QString(20, u'1')})
                                                  << QString(20, u'1') << defaultUser << "";
        QTest::newRow("user of 101 characters")
            << QStringList({"--user", QString(101, u'u')}) << defaultServer << defaultUser
            << "at most 100 characters";
        // A trailing "--server" with no word after it is an error, even though "--user op" before
        // it was valid; nothing is applied.
        QTest::newRow("address missing")
            << QStringList({"--user", "op", "--server"}) << defaultServer << defaultUser
            << "--server needs a value";
        QTest::newRow("a password") << QStringList({"--password", "secret"}) << defaultServer
                                    << defaultUser << "never given on the command line";
        QTest::newRow("a stray word") << QStringList({"connect"}) << defaultServer << defaultUser
                                      << "unknown argument connect";
        QTest::newRow("directory missing") << QStringList({"--dir"}) << defaultServer << defaultUser
                                           << "--dir needs a value";
        QTest::newRow("two places for the files")
            << QStringList({"--desktop", "--dir", "."}) << defaultServer << defaultUser
            << "--dir and --desktop exclude each other";
    }
    // The options are applied only when parsing found no error, so a refused command line leaves
    // the defaults in place.
    void prefillsAddressAndUserOrRefuses() {
        QFETCH(QStringList, args);
        QFETCH(QString, serverIp);
        QFETCH(QString, userName);
        QFETCH(QString, error);
        SettingsStore settings;

        const StartupOptions options = ParseStartupOptions(args);
        if (options.error.isEmpty()) ApplyStartupOptions(options, settings);

        // The complaint only has to contain the expected part; an empty expectation demands no
        // complaint at all.
        QVERIFY2(error.isEmpty() ? options.error.isEmpty() : options.error.contains(error),
                 qPrintable(options.error));
        QCOMPARE(settings.Snapshot().serverIp, serverIp);
        QCOMPARE(settings.Snapshot().userName, userName);
        // The password stays empty in every row, including the one that passes "--password".
        QCOMPARE(settings.Snapshot().password, QString());
    }

    // What the window remembers prefills the next run; options given on the
    // command line win for that run without being remembered.
    void givenOptionsWinOverRememberedOnes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("serverIp");
        QTest::addColumn<QString>("userName");
        QTest::newRow("nothing given") << QStringList() << "10.0.0.7:8080" << "kept";
        QTest::newRow("address given") << QStringList({"--server", "127.0.0.1"}) << "127.0.0.1" << "kept";
        QTest::newRow("user given") << QStringList({"--user=op"}) << "10.0.0.7:8080" << "op";
        QTest::newRow("both given") << QStringList({"--user", "op", "--server=127.0.0.1:81"}) << "127.0.0.1:81"
                                    << "op";
    }
    void givenOptionsWinOverRememberedOnes() {
        QFETCH(QStringList, args);
        QFETCH(QString, serverIp);
        QFETCH(QString, userName);
        // TempConfigHome must exist before RememberGateway, so the remembered values go to a
        // throwaway location.
        TempConfigHome config;
        ConnectionSettings confirmed;
        confirmed.serverIp = QStringLiteral("10.0.0.7:8080");
        confirmed.userName = QStringLiteral("kept");
        RememberGateway(confirmed);
        // Built after RememberGateway, so its starting values are the remembered ones.
        SettingsStore settings;

        ApplyStartupOptions(ParseStartupOptions(args), settings);

        QCOMPARE(settings.Snapshot().serverIp, serverIp);
        QCOMPARE(settings.Snapshot().userName, userName);
        // Reading the remembered values back shows that options given on the command line were not
        // written back.
        ConnectionSettings stillRemembered;
        RecallGateway(stillRemembered);
        QCOMPARE(stillRemembered.serverIp, confirmed.serverIp);
        QCOMPARE(stillRemembered.userName, confirmed.userName);
    }

    // The console's files go to --dir, to the data directory for --desktop,
    // and to the directory it was started in otherwise.
    void programKeepsItsFilesWhereTold_data() {
        QTest::addColumn<QStringList>("args");  // "DIR" stands for a directory made for the row
        QTest::addColumn<QString>("where");     // "DIR", "DATA/vuvozaz" or "START"
        QTest::newRow("--dir") << QStringList({"--dir", "DIR"}) << "DIR";
        QTest::newRow("--dir=") << QStringList({"--dir=DIR", "--server", "127.0.0.1"}) << "DIR";
        QTest::newRow("--desktop") << QStringList({"--desktop"}) << "DATA/vuvozaz";
        QTest::newRow("neither") << QStringList() << "START";
    }
    void programKeepsItsFilesWhereTold() {
        QFETCH(QStringList, args);
        QFETCH(QString, where);
        TempWorkDir start, dir, data;
        // Also rewrites "DIR" inside "--dir=DIR", since replaceInStrings changes parts of words.
        args.replaceInStrings(QStringLiteral("DIR"), dir.Dir().path());
        const QString expected = where == u"DIR"    ? dir.Dir().path()
                                 : where == u"START" ? start.Dir().path()
                                                     : data.FilePath(QStringLiteral("vuvozaz"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the data directory at a temporary one, so --desktop puts its files under
        // data/vuvozaz.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data.Dir().path());
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(start.Dir().path());

        program.start(QStringLiteral(VUVOZAZ_PATH), args);

        const QDir files(expected);
        // The lock file and recvsms.txt together show that the program has started and has written
        // its files in the expected place; it gets up to 30 s.
        QTRY_VERIFY_WITH_TIMEOUT(files.exists(QStringLiteral("vuvozaz.lock")) &&
                                     files.exists(QStringLiteral("recvsms.txt")),
                                 30000);
        Stop(program);
        // Every other candidate directory must stay empty. `data` is not checked, because the
        // expected directory lies inside it in the --desktop row.
        for (const TempWorkDir* other : {&start, &dir}) {
            if (other->Dir().path() == expected) continue;
            QCOMPARE(other->Dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        }
    }

    void programRefusesADirectoryThatIsMissing() {
        TempWorkDir start;
        const QString missing = start.FilePath(QStringLiteral("not-there"));
        QProcess program;
        program.setWorkingDirectory(start.Dir().path());
        // Reading standard error on the default channel lets ErrorsUntil wait on it.
        program.setReadChannel(QProcess::StandardError);

        program.start(QStringLiteral(VUVOZAZ_PATH), {QStringLiteral("--dir"), missing});

        const QByteArray expected = QStringLiteral("vuvozaz: working directory %1 does not exist\n").arg(missing).toUtf8();
        const QByteArray err = ErrorsUntil(program, expected);
        Stop(program);
        QVERIFY2(err.contains(expected), err.constData());
        // The start directory stays empty, so the program does not create the missing directory.
        QCOMPARE(start.Dir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    void programAnswersHelpVersionAndBadUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");  // the start of standard output
        QTest::addColumn<QByteArray>("err");  // a part of standard error
        // Exit code 0 for --help and --version, 2 for refused usage. An empty `err` puts no
        // condition on standard error, since every array contains an empty one.
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << QByteArray("usage: vuvozaz [--server ADDR]") << QByteArray();
        QTest::newRow("version") << QStringList{"--version"} << 0 << QByteArray("Vuvozaz " VUVOZAZ_VERSION "\n")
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
        // For --version the whole output must match, not only its start.
        if (args == QStringList{"--version"}) QCOMPARE(printed, out);
        QVERIFY2(program.readAllStandardError().contains(err), qPrintable(err));
    }

    // A second console on a directory in use would overwrite its rows.
    void aSecondConsoleOnTheSameDirectoryRefusesToStart() {
        TempWorkDir dir;
        // This test process holds the lock itself with no wait, so the child is the second
        // console.
        WorkDirLock first(dir.Dir());
        QString why;
        QVERIFY2(first.Take(std::chrono::milliseconds(0), why), qPrintable(why));
        QProcess second;
        second.setWorkingDirectory(dir.Dir().path());
        second.setReadChannel(QProcess::StandardError);

        second.start(QStringLiteral(VUVOZAZ_PATH), {});

        // The message names the directory in native separators and the pid of this test process,
        // which holds the lock.
        const QByteArray expected = QStringLiteral("vuvozaz: %1 is in use by another console (process %2).\n")
                                        .arg(QDir::toNativeSeparators(dir.Dir().absolutePath()))
                                        .arg(QCoreApplication::applicationPid())
                                        .toUtf8();
        const QByteArray err = ErrorsUntil(second, expected);
        // Then it shows the same words in a message box, which nobody answers here.
        Stop(second);
        QVERIFY2(err.contains(expected), err.constData());
    }
};

QTEST_MAIN(StartupOptionsTest)
#include "tst_startup_options.moc"
