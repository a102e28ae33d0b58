/*
 * Turns a phone-number file into the compose dialog's number text. Bytes are read as Latin-1 with
 * CR LF made LF, and a first line holding a comma is taken as the list; otherwise the text is cut
 * into comma-ended pieces, and the import fails once they pass 1024 characters.
 */
#include "phone_number_import.h"

#include <QFile>

#include "sms/sms_messages.h"

namespace {

// A longer line becomes several pieces: one of 100 characters gives 49, 49 and 2, each with its
// own comma.
constexpr qsizetype kPieceLength = 49;
constexpr qsizetype kMaxImportLength = 1024;

// Each byte one character; CR LF read as LF.
QString SingleByteText(const QByteArray& bytes) {
    QString text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

}  // namespace

PhoneNumberImport ImportPhoneNumbers(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, QString::fromUtf16(kImportOpenFailedMessage)};
    const QString text = SingleByteText(file.readAll());
    if (text.isEmpty()) return {};

    const qsizetype firstLineEnd = text.indexOf(u'\n');
    const QString firstLine = firstLineEnd >= 0 ? text.left(firstLineEnd + 1) : text;
    if (firstLine.contains(u',')) {
        QString numbers = firstLine;
        // Only the first line is kept; its line feed becomes the list's trailing comma.
        if (numbers.endsWith(u'\n')) numbers.back() = u',';
        return {numbers, {}};
    }

    // One number per line; a longer line gives several pieces.
    QString numbers;
    qsizetype total = 0;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype lineEnd = text.indexOf(u'\n', at);
        const qsizetype end = std::min(lineEnd < 0 ? text.size() : lineEnd + 1, at + kPieceLength);
        QString piece = text.mid(at, end - at);
        at = end;
        // The check counts a piece's line feed, which the comma added for it replaces.
        if (total + piece.size() > kMaxImportLength) {
            return {std::nullopt, QString::fromUtf16(kImportFailedMessage)};
        }
        if (piece.endsWith(u'\n')) piece.chop(1);
        numbers += piece + u',';
        total += piece.size() + 1;
    }
    return {numbers, {}};
}
