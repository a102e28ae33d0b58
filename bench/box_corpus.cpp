/*
 * Builds the made-up boxes, replies and send-result lists for the benchmarks. A BodyMaker with a
 * fixed seed draws the bodies, numbers and ports. Each Make function starts its own BodyMaker, so
 * every call with the same arguments returns the same bytes. Box and result rows go a second back
 * from kNewestBoxTime per row and are stored as UTF-16LE behind a byte order mark. Reply records
 * go a second forward per record and are packed into a JSON "content" string.
 */
#include "box_corpus.h"

#include <QDateTime>
#include <QString>
#include <random>

#include "api/utf16le.h"
#include "sms/box_text.h"

namespace {

// Neither "|E" nor a colon can arise from these, so every record of the reply
// keeps its fields.
constexpr char16_t kPlainLetters[] = u"abcdefghijklmnopqrstuvwxyz      0123456789.,!?";
// Letters beyond ASCII, drawn only for the one body in ten that is wide.
constexpr char16_t kOtherLetters[] = u"\u00e9\u00fc\u00df\u4f60\u597d\u0416";

class BodyMaker {
public:
    QString Next() {
        const int length = Length();
        // One body in ten is wide; within a wide body, about one character in four comes from
        // kOtherLetters.
        const bool wide = OneIn(10);
        QString body;
        body.reserve(length);
        while (body.size() < length) {
            // About one draw in 40 appends a character the file escapes. CR LF adds two units, so
            // the body can grow past `length` and is cut back below.
            if (OneIn(40)) {
                // The characters the box file has to escape.
                static constexpr const char16_t* kSpecial[] = {u"|", u"%", u"\r\n"};
                body.append(kSpecial[std::uniform_int_distribution<int>(0, 2)(random_)]);
            } else if (wide && OneIn(4)) {
                body.append(Pick(kOtherLetters));
            } else {
                body.append(Pick(kPlainLetters));
            }
        }
        // Cutting to `length` may split a CR LF that was appended last.
        body.truncate(length);
        // A cut CR LF would leave a lone CR, which the file cannot keep apart from LF.
        if (body.endsWith(u'\r')) body.back() = u'.';
        return body;
    }
    // Ports are drawn from 1 to 32.
    int Port() { return std::uniform_int_distribution<int>(1, 32)(random_); }
    QString Number() {
        // A seven-digit draw follows the fixed prefix.
        return QStringLiteral("+49170%1")
            .arg(std::uniform_int_distribution<int>(1000000, 9999999)(random_));
    }

private:
    // Mostly single messages, short ones most of all; some of two to seven parts.
    int Length() {
        // Draws 0–59 (60%) give 5–70 characters, 60–87 (28%) give 71–160, 88–97 (10%) give
        // 161–459, and 98–99 (2%) give 460–1000.
        const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
        if (kind < 60) return std::uniform_int_distribution<int>(5, 70)(random_);
        if (kind < 88) return std::uniform_int_distribution<int>(71, 160)(random_);
        if (kind < 98) return std::uniform_int_distribution<int>(161, 459)(random_);
        return std::uniform_int_distribution<int>(460, 1000)(random_);
    }
    bool OneIn(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_) == 0; }
    template <size_t N>
    QChar Pick(const char16_t (&letters)[N]) {
        // N − 2 leaves out the literal's terminating null. kOtherLetters has N = 7, so indices 0
        // to 5 are drawn.
        return letters[std::uniform_int_distribution<size_t>(0, N - 2)(random_)];
    }

    // The fixed seed gives the same sequence of draws on every run.
    std::mt19937 random_{20240501};
};

}  // namespace

// The begin time is written as yyyyMMddhhmmss in Latin-1.
QByteArray NewestBoxBeginTime() { return kNewestBoxTime.toString(u"yyyyMMddhhmmss").toLatin1(); }

BoxCorpus MakeBoxCorpus(int boxRows, int replyRecords) {
    BodyMaker maker;
    QString box;
    for (int row = 0; row < boxRows; ++row) {
        const QString number = maker.Number();
        const QString port = QString::number(maker.Port());
        // Row 0 is the newest; row n is n seconds older than kNewestBoxTime.
        const QString time = kNewestBoxTime.addSecs(-row).toString(u"yyyy-MM-dd hh:mm:ss");
        const QString body = EscapeForFile(maker.Next());
        box += QStringLiteral("%1|%2|%3|%4|%5\r\n")
                   .arg(QString::number(row), number, port, time, body);
    }

    std::string records;
    for (int record = 1; record <= replyRecords; ++record) {
        // Record k is k seconds newer than the box's newest row, so every record is newer than the
        // begin time the box was fetched up to.
        const QString time = kNewestBoxTime.addSecs(record).toString(u"yyyyMMddhhmmss");
        const QString port = QString::number(maker.Port());
        const QString number = maker.Number();
        records +=
            QStringLiteral("%1:%2:%3:%4|E;").arg(time, port, number, maker.Next()).toStdString();
    }
    // The reply's content opens with "total:" and the record count, then the records, each closed
    // by "|E;".
    return {QByteArray(kUtf16LeByteOrderMark) + ToUtf16Le(box),
            "{\"result\":\"ok\",\"content\":\"total:" + std::to_string(replyRecords) + ";" +
                records + "\"}"};
}

QByteArray MakeSendResultCorpus(int rows) {
    BodyMaker maker;
    QString list;
    for (int row = 0; row < rows; ++row) {
        const QString time = kNewestBoxTime.addSecs(-row).toString(u"yyyy-MM-dd hh:mm:ss");
        // Each run of 50 rows shares one id from 1000 up. Rows whose number ends in 3 (one in ten)
        // are marked failed.
        list += QStringLiteral("%1|%2|%3|%4|%5|%6|%7\n")
                    .arg(QString::number(row), QString::number(1000 + row / 50), maker.Number(),
                         QString::number(maker.Port()), time,
                         row % 10 == 3 ? QStringLiteral("failed") : QStringLiteral("succeed"),
                         EscapeForFile(maker.Next()));
    }
    // These lines end in LF only, where box rows end in CR LF.
    return QByteArray(kUtf16LeByteOrderMark) + ToUtf16Le(list);
}
