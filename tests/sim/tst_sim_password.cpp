/*
 * Starts the simulator with its password taken from --password, --password-file or the
 * VUVOZAZ_SIM_PASSWORD environment variable, and checks which source wins and how a file's bytes
 * become the password. Placed writes the file into a fresh TempWorkDir and fills FILE and DIR into
 * the arguments, and WithPassword builds the child's environment. A good setup must accept the
 * expected password and answer 401 to a near miss. A bad setup must exit with code 2 before
 * printing "listening on" and must name the problem in its output.
 */
#include <QtTest>

#include "sim_client.h"
#include "sim_launch.h"
#include "temp_work_dir.h"

namespace {

const QString kSimPath = QStringLiteral(VUVOZAZ_SIM_PATH);
// Bare content without the OkBody wrapper, since the test compares it with Content() of a reply.
const QByteArray kPortInfo = "portnum:8;portstate:0,0,0,0,0,0,0,0;";

// A null password leaves the variable unset, while an empty but non-null one sets it to an empty
// value; this is how the "empty environment" row differs from "no source".
QProcessEnvironment WithPassword(const QString& password) {
    QProcessEnvironment environment = EnvironmentWithoutPassword();
    if (!password.isNull()) environment.insert(QStringLiteral("VUVOZAZ_SIM_PASSWORD"), password);
    return environment;
}

// `args` with FILE standing for a file in `dir` that holds `content` (none
// when `content` is null) and DIR for `dir` itself.
QStringList Placed(QStringList args, const TempWorkDir& dir, const QByteArray& content) {
    // FILE is substituted even when no file is written, so a path that does not exist can still be
    // named.
    const QString file = dir.FilePath(QStringLiteral("password"));
    if (!content.isNull()) {
        QFile out(file);
        // A failed open or short write yields an empty list, which drops every argument, including
        // those with FILE and DIR.
        if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) return {};
    }
    // replaceInStrings also replaces inside a longer string, so "--password-file=FILE" gets the
    // full path.
    args.replaceInStrings(QStringLiteral("FILE"), file);
    args.replaceInStrings(QStringLiteral("DIR"), dir.Dir().path());
    return args;
}

// Port 0 lets the system choose a free port, which the test reads back through sim.Port().
const QStringList kLoopbackQuiet{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                 QStringLiteral("--quiet")};

}  // namespace

class SimPasswordTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void passwordFromEachSource_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("file");      // null: no file
        QTest::addColumn<QString>("environment");  // null: not set
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("wrong");
        const QStringList fromFile{QStringLiteral("--password-file"), QStringLiteral("FILE")};
        const QString fromFileRight = QStringLiteral("f1le-Pa55");
        const QString fromEnvironment = QStringLiteral("3nv-Pa55");

        // Only the first line counts, with its line end removed. Each "wrong" value is what a
        // looser reading of the file would yield, such as the whole content, a kept CR, or one
        // character fewer.
        QTest::newRow("file, first of several lines")
            << fromFile << QByteArray("f1le-Pa55\nnext line\n") << QString() << fromFileRight
            << QStringLiteral("f1le-Pa55\nnext line");
        QTest::newRow("file, CR LF") << fromFile << QByteArray("f1le-Pa55\r\n") << QString()
                                     << fromFileRight << QStringLiteral("f1le-Pa55\r");
        QTest::newRow("file without a line end") << fromFile << QByteArray("f1le-Pa55") << QString()
                                                 << fromFileRight << QStringLiteral("f1le-Pa5");
        // Leading and trailing spaces are kept, so the trimmed password is refused.
        QTest::newRow("file, spaces are part of the password")
            << QStringList{QStringLiteral("--password-file=FILE")} << QByteArray(" f1le Pa55 \n")
            << QString() << QStringLiteral(" f1le Pa55 ") << QStringLiteral("f1le Pa55");
        QTest::newRow("environment") << QStringList() << QByteArray() << fromEnvironment
                                     << fromEnvironment << QStringLiteral("3nv-Pa5");
        // A command-line source takes precedence over the environment, whose password is then
        // refused.
        QTest::newRow("--password before the environment")
            << QStringList{QStringLiteral("--password"), QStringLiteral("cl1-Pa55")} << QByteArray()
            << fromEnvironment << QStringLiteral("cl1-Pa55") << fromEnvironment;
        QTest::newRow("--password-file before the environment")
            << fromFile << QByteArray("f1le-Pa55\n") << fromEnvironment << fromFileRight
            << fromEnvironment;
    }
    void passwordFromEachSource() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, file);
        QFETCH(QString, environment);
        QFETCH(QString, right);
        QFETCH(QString, wrong);
        TempWorkDir dir;
        const StartedSim sim(kSimPath, kLoopbackQuiet + Placed(args, dir, file),
                             WithPassword(environment));
        QVERIFY2(sim.Problem().isEmpty(), qPrintable(sim.Problem()));
        const QByteArray portInfo = Event(QStringLiteral("getportinfo"));

        // The right password gets the port info, and the near miss gets 401 from the same running
        // simulator.
        QCOMPARE(Content(SimClient("127.0.0.1", sim.Port(), right).QueryInfo(portInfo)), kPortInfo);
        QCOMPARE(SimClient("127.0.0.1", sim.Port(), wrong).QueryInfo(portInfo).status, 401);
    }

    void passwordUsageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("file");      // null: no file
        QTest::addColumn<QString>("environment");  // null: not set
        QTest::addColumn<QByteArrayList>("said");
        const QString password = QStringLiteral("--password");
        const QString passwordFile = QStringLiteral("--password-file");
        const QString file = QStringLiteral("FILE");
        // Message parts expected when no source gives a password: all three sources are named.
        const QByteArrayList required{"--password PASS", "--password-file FILE",
                                      "VUVOZAZ_SIM_PASSWORD"};

        // Giving both options is refused in either order.
        QTest::newRow("--password and --password-file")
            << QStringList{password, QStringLiteral("s1m-Pa55"), passwordFile, file}
            << QByteArray("s1m-Pa55\n") << QString() << QByteArrayList{"not both"};
        QTest::newRow("--password-file and --password")
            << QStringList{passwordFile, file, password, QStringLiteral("s1m-Pa55")}
            << QByteArray("s1m-Pa55\n") << QString() << QByteArrayList{"not both"};
        // The message includes the path and the system's reason, here for a missing file and for a
        // directory.
        QTest::newRow("no such file")
            << QStringList{passwordFile, QStringLiteral("DIR/none")} << QByteArray() << QString()
            << QByteArrayList{"cannot read", "/none", "No such file"};
        QTest::newRow("a directory")
            << QStringList{passwordFile, QStringLiteral("DIR")} << QByteArray() << QString()
            << QByteArrayList{"cannot read", "Is a directory"};
        // An empty file is an error even though the environment holds a password, so the file is
        // not skipped in favour of it.
        QTest::newRow("empty file") << QStringList{passwordFile, file} << QByteArray("")
                                    << QStringLiteral("3nv-Pa55") << QByteArrayList{"no password"};
        // An empty first line means no password, even though the next line has one.
        QTest::newRow("empty first line")
            << QStringList{passwordFile, file} << QByteArray("\ns1m-Pa55\n") << QString()
            << QByteArrayList{"no password"};
        QTest::newRow("no source") << QStringList() << QByteArray() << QString() << required;
        QTest::newRow("empty environment")
            << QStringList() << QByteArray() << QStringLiteral("") << required;
    }
    void passwordUsageErrors() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, file);
        QFETCH(QString, environment);
        QFETCH(QByteArrayList, said);
        TempWorkDir dir;
        QByteArray out;

        // Exit code 2, and the server never starts listening.
        QCOMPARE(RunSimToEnd(kSimPath, kLoopbackQuiet + Placed(args, dir, file), &out,
                             WithPassword(environment)),
                 2);

        QVERIFY2(!out.contains("listening on"), out.constData());
        for (const QByteArray& part : said) QVERIFY2(out.contains(part), out.constData());
    }
};

QTEST_GUILESS_MAIN(SimPasswordTest)
#include "tst_sim_password.moc"
