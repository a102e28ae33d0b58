#include <QFile>
#include <QtTest>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "session.h"
#include "sms/send_result_box.h"
#include "sms/sms_box.h"
#include "test_console.h"

// A box file the console wrote, loaded and saved again without a change,
// must come back byte for byte, whatever its texts hold.

namespace {

enum class Kind { Received, Sent, SendResult };

constexpr int kRows = 3000;

// Texts the bodies are made of: every unit the file form stands in for, alone
// and in the pairs that read back differently (a lone CR comes back as LF,
// LF CR as CR LF, yet both keep their file form), and text outside ASCII and
// outside the Basic Multilingual Plane.
const QString kPieces[] = {
    QStringLiteral("|"),      QStringLiteral("%"),
    QStringLiteral("\r\n"),   QStringLiteral("\n"),
    QStringLiteral("\r"),     QStringLiteral("\n\r"),
    QStringLiteral("%|%"),    QStringLiteral("é"),
    QStringLiteral("你好"),   QStringLiteral("\U0001F600"),
    QStringLiteral("Hello "), QStringLiteral("a:b;c "),
    QStringLiteral("\t"),     QStringLiteral("100% sure | "),
};
const QString kOddNumbers[] = {QStringLiteral("+49|170"), QStringLiteral("5%"),
                               QStringLiteral("1\r\n2"),  QStringLiteral("\n"),
                               QStringLiteral("你好"),    QString()};
const QString kOddPorts[] = {QStringLiteral("3|4"), QStringLiteral("%"), QStringLiteral("\r"),
                             QString()};
const QString kChannels[] = {QStringLiteral("WEB"), QStringLiteral("EMAIL"), QStringLiteral("API"),
                             QStringLiteral("SYSTEM"), QStringLiteral("---")};

// What one line holds, as the operator reads it.
struct Message {
    QString taskId;  // send results only
    QString phoneNum;
    QString port;
    QString time;
    QString body;
    QString last;  // the sent box's "from", the send result's state; empty in the received box

    QStringList Fields() const { return {taskId, phoneNum, port, time, body, last}; }
};

// Rows 1 and 2 read back exactly as made; the test looks at them after the load.
Message Showcase(Kind kind, int row) {
    Message message;
    message.phoneNum = row == 1 ? QStringLiteral("+33|6%12\r\n") : QStringLiteral("10086");
    message.port = row == 1 ? QStringLiteral("2|%") : QStringLiteral("32");
    message.time = QStringLiteral("2016-12-08 09:05:03");
    // Row 2's body is a multi-part one of over 1000 units.
    message.body = row == 1
                       ? QStringLiteral("50% off | today\r\nsecond line\nthird: é 你好 \U0001F600")
                       : QStringLiteral("%|\r\n€ 你好 \U0001F600 \n").repeated(80);
    if (kind == Kind::Sent) message.last = QStringLiteral("EMAIL");
    if (kind == Kind::SendResult) {
        message.taskId = QStringLiteral("17");
        message.last = QStringLiteral("succeed");
    }
    return message;
}

// The rows of the file, the same every run: a fixed seed, and only the
// engine's own output used (its distributions differ between libraries).
std::vector<Message> Messages(Kind kind) {
    std::mt19937 random(20161209);
    const auto pick = [&random](int count) { return int(random() % unsigned(count)); };
    const auto pieces = [&](int units) {
        QString text;
        while (text.size() < units) text += kPieces[pick(int(std::size(kPieces)))];
        return text;
    };
    std::vector<Message> messages;
    for (int row = 0; row < kRows; ++row) {
        if (row == 1 || row == 2) {
            messages.push_back(Showcase(kind, row));
            continue;
        }
        Message message;
        message.phoneNum =
            row % 11 == 5 ? kOddNumbers[pick(int(std::size(kOddNumbers)))]
                          : QStringLiteral("+86138%1").arg(pick(100'000'000), 8, 10, QChar(u'0'));
        message.port = row % 13 == 6 ? kOddPorts[pick(int(std::size(kOddPorts)))]
                                     : QString::number(1 + pick(32));
        // The SMS boxes escape the time too; the send results keep it as it is.
        const QString oddTime = kind == Kind::SendResult ? QStringLiteral("2012122517")
                                                         : QStringLiteral("2012|12%25\r\n");
        message.time = row % 50 == 7 ? oddTime
                                     : QStringLiteral("2016-12-%1 %2:%3:%4")
                                           .arg(1 + row % 28, 2, 10, QChar(u'0'))
                                           .arg(row % 24, 2, 10, QChar(u'0'))
                                           .arg(row % 60, 2, 10, QChar(u'0'))
                                           .arg(row * 7 % 60, 2, 10, QChar(u'0'));
        if (row % 97 == 0) {
            message.body = QString();
        } else if (row % 89 == 3) {
            message.body = pieces(1001 + pick(400));
        } else if (row % 7 == 4) {
            message.body = pieces(161 + pick(240));
        } else {
            message.body = pieces(1 + pick(60));
        }
        const QString channel = kChannels[pick(int(std::size(kChannels)))];
        const QString taskId = QString::number(pick(256));
        const QString state = pick(2) == 0 ? QStringLiteral("succeed") : QStringLiteral("failed");
        if (kind == Kind::Sent) message.last = channel;
        if (kind == Kind::SendResult) {
            message.taskId = taskId;
            message.last = state;
        }
        messages.push_back(message);
    }
    return messages;
}

// A field as the console writes it: the units that would end the line or
// split it, and "%", stood in for by control units, one for one.
QString FileForm(const QString& text) {
    QString form = text;
    for (QChar& unit : form) {
        switch (unit.unicode()) {
            case u'\r':
            case u'\n':
                unit = QChar(0x7F);
                break;
            case u'%':
                unit = QChar(0x07);
                break;
            case u'|':
                unit = QChar(0x06);
                break;
            default:
                break;
        }
    }
    return form;
}

// One line of the file at `position`. The SMS boxes escape every field but
// the channel and end lines with CR LF; the send results escape the number,
// port and message only and end lines with LF.
QString FileLine(Kind kind, int position, const Message& m) {
    const QString num = QString::number(position);
    const QChar bar(u'|');
    switch (kind) {
        case Kind::Received:
            return num + bar + FileForm(m.phoneNum) + bar + FileForm(m.port) + bar +
                   FileForm(m.time) + bar + FileForm(m.body) + QStringLiteral("\r\n");
        case Kind::Sent:
            return num + bar + FileForm(m.phoneNum) + bar + FileForm(m.port) + bar +
                   FileForm(m.time) + bar + FileForm(m.body) + bar + m.last +
                   QStringLiteral("\r\n");
        case Kind::SendResult:
            return num + bar + m.taskId + bar + FileForm(m.phoneNum) + bar + FileForm(m.port) +
                   bar + m.time + bar + m.last + bar + FileForm(m.body) + QStringLiteral("\n");
    }
    return {};
}

// The file: FF FE, then each UTF-16 unit low byte first.
QByteArray FileBytes(Kind kind, const std::vector<Message>& messages) {
    QString text;
    for (int position = 0; position < int(messages.size()); ++position)
        text += FileLine(kind, position, messages[size_t(position)]);
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + text.size() * 2);
    for (const QChar unit : text) {
        bytes.append(char(unit.unicode() & 0xFF));
        bytes.append(char(unit.unicode() >> 8));
    }
    return bytes;
}

// The text of a box file after its mark.
QString TextOf(const QByteArray& bytes) {
    if (bytes.size() < 2) return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// The first line where two files differ, for a failure that can be read.
QString FirstDifference(const QByteArray& saved, const QByteArray& expected) {
    if (!saved.startsWith("\xFF\xFE"))
        return QStringLiteral("the saved file has no byte-order mark");
    const QStringList savedLines = TextOf(saved).split(u'\n');
    const QStringList expectedLines = TextOf(expected).split(u'\n');
    qsizetype line = 0;
    while (line < savedLines.size() && line < expectedLines.size() &&
           savedLines[line] == expectedLines[line])
        ++line;
    const auto show = [line](const QStringList& lines) {
        return line < lines.size()
                   ? QString::fromLatin1(lines[line].toUtf8().toPercentEncoding(" |:+-"))
                   : QStringLiteral("(none)");
    };
    return QStringLiteral(
               "line %1 differs (%2 bytes saved, %3 expected)\n saved:    %4\n expected: %5")
        .arg(line)
        .arg(saved.size())
        .arg(expected.size())
        .arg(show(savedLines), show(expectedLines));
}

// A console without queues, holding the one box of `kind`.
struct Console : TestConsole {
    explicit Console(Kind kind) {
        if (kind == Kind::SendResult) {
            results = std::make_unique<SendResultBox>(session);
        } else {
            sms = std::make_unique<SmsBox>(session,
                                           kind == Kind::Sent ? kSentSmsBox : kReceivedSmsBox);
        }
    }
    bool Load() { return sms ? sms->LoadBox() : results->LoadBox(); }
    bool Save() {
        if (sms) return sms->SaveBox();
        results->SaveBox();
        return true;
    }
    int RowCount() const { return sms ? sms->rowCount() : results->rowCount(); }
    QStringList Decoded(int row) const {
        if (sms) {
            const SmsBoxRow& r = sms->Row(row);
            return Message{QString(), r.phoneNum, r.port, r.time, r.body, r.channel}.Fields();
        }
        const SendResultRow& r = results->Row(row);
        return Message{r.taskId, r.phoneNum, r.port, r.time, r.message, r.state}.Fields();
    }

    std::unique_ptr<SmsBox> sms;
    std::unique_ptr<SendResultBox> results;
};

}  // namespace

Q_DECLARE_METATYPE(Kind)

class BoxRoundTripTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadThenSaveGivesBackTheSameBytes_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("received box") << Kind::Received << QStringLiteral("recvsms.txt");
        QTest::newRow("sent box") << Kind::Sent << QStringLiteral("recvsms_Tx.txt");
        QTest::newRow("send results") << Kind::SendResult << QStringLiteral("sendsms.txt");
    }
    void loadThenSaveGivesBackTheSameBytes() {
        QFETCH(Kind, kind);
        QFETCH(QString, fileName);
        const std::vector<Message> messages = Messages(kind);
        const QByteArray bytes = FileBytes(kind, messages);
        Console console(kind);
        console.Write(fileName, bytes);

        QVERIFY(console.Load());
        QCOMPARE(console.RowCount(), kRows);
        // The rows hold the plain texts, not the file forms.
        QCOMPARE(console.Decoded(1), messages[1].Fields());
        QCOMPARE(console.Decoded(2), messages[2].Fields());
        // Only the save can bring the file back.
        QVERIFY(QFile::remove(console.dir.FilePath(fileName)));
        QVERIFY(console.Save());

        const QByteArray saved = console.dir.ReadBytes(fileName);
        QVERIFY2(saved == bytes, qPrintable(FirstDifference(saved, bytes)));
    }
};

QTEST_GUILESS_MAIN(BoxRoundTripTest)
#include "tst_box_round_trip.moc"
