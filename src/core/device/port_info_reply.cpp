#include "port_info_reply.h"

#include "text/decimal_value.h"

namespace {

// The text before the next `separator`, which is dropped with it. Without
// the separator the piece is empty and the text stays as it is.
QString TakePiece(QString& text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0) return {};
    QString piece = text.left(at);
    text.remove(0, at + 1);
    return piece;
}

void Store(std::array<std::uint16_t, kMaxPorts>& states, int entry, long long code) {
    if (entry < kMaxPorts) states[size_t(entry)] = static_cast<std::uint16_t>(code);
}

}  // namespace

std::uint8_t ReadPortInfo(QString content, std::array<std::uint16_t, kMaxPorts>& states) {
    content.remove(0, content.indexOf(u':') + 1);
    // Without its ":" the count field is empty: no port count, no ports.
    const QString countField = TakePiece(content, u':');
    const int count = static_cast<std::uint8_t>(DecimalValue(countField.left(countField.indexOf(u';'))));

    for (int i = 0; i + 1 < count; ++i) Store(states, i, DecimalValue(TakePiece(content, u',')));
    Store(states, count > 0 ? count - 1 : 0, DecimalValue(TakePiece(content, u';')));
    return static_cast<std::uint8_t>(count);
}
