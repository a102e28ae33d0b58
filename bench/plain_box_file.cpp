#include "plain_box_file.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <iterator>
#include <random>

#include "api/utf16le.h"
#include "box_corpus.h"

namespace {

constexpr int kRowsPerWrite = 10'000;
constexpr char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyz      0123456789.,!?";

// The rows of the box, the same at every run; row r is r seconds older than
// the newest.
class PlainRows {
public:
    void Append(QString& text, int row) {
        // Drawn one after the other, so that the rows do not depend on the
        // order a compiler evaluates operands in.
        const QString number = Number();
        const int port = Between(1, 32);
        const QString body = Body();
        text += QString::number(row) + u'|' + number + u'|' + QString::number(port) + u'|' +
                kNewestBoxTime.addSecs(-row).toString(u"yyyy-MM-dd hh:mm:ss") + u'|' + body +
                QStringLiteral("\r\n");
    }

private:
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    QString Number() {
        return QStringLiteral("+49170") + QString::number(Between(1000000, 9999999));
    }
    QString Body() {
        QString body(Between(20, 60), Qt::Uninitialized);
        for (QChar& letter : body) letter = kLetters[Between(0, int(std::size(kLetters)) - 2)];
        return body;
    }

    std::mt19937 random_{20240501};
};

}  // namespace

bool WritePlainReceivedBox(const QString& path, int rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(kUtf16LeByteOrderMark, 2) != 2) {
        return false;
    }
    PlainRows maker;
    QString text;
    for (int first = 0; first < rows; first += kRowsPerWrite) {
        text.clear();
        for (int row = first; row < std::min(rows, first + kRowsPerWrite); ++row)
            maker.Append(text, row);
        const QByteArray bytes = ToUtf16Le(text);
        if (file.write(bytes) != bytes.size()) return false;
    }
    return file.flush();
}
