/*
 * Makes SmsBoxLine rows, which are a pointer into a line's text after its num plus the offset
 * where each field ends. View accepts a line only when saving would give it back unchanged.
 * Otherwise Read re-writes the line through SmsBoxLineWriter and keeps that text in `texts`. The
 * writer appends escaped lines to one growing text and records only each line's start and field
 * ends. Real pointers are made in Last and Finish, because growing the text can move it.
 */
#include "sms_box_line.h"

#include <algorithm>

#include "sms/box_text.h"

namespace {

constexpr char16_t kFieldBar = u'|';

}  // namespace

std::optional<SmsBoxLine> SmsBoxLine::View(QStringView afterNum, bool hasChannel) {
    // The escaped fields: each but the body ends at a bar; so does the body
    // when a channel follows it, which takes the rest of the line as it is.
    const int barred = hasChannel ? ChannelField : BodyField;
    const qsizetype size = afterNum.size();
    std::array<quint32, kFieldCount> ends{};
    qsizetype at = 0;
    for (int field = PhoneNumField; field < barred; ++field) {
        // Each search starts one past the last bar found; the first skips the leading bar at 0.
        // For "|123|5|t|body" in the received box, the phone, port and time ends are 4, 6 and 8,
        // and the body ends at the size, 13.
        at = afterNum.indexOf(kFieldBar, at + 1);
        if (at < 0) return std::nullopt;
        ends[size_t(field)] = quint32(at);
    }
    // In the received box the channel also ends at the line's end, so it is empty.
    for (int field = barred; field < kFieldCount; ++field) ends[size_t(field)] = quint32(size);
    // Saving escapes CR and "%" in every escaped field, and a bar in a body
    // that ends the line; the other bars were found above.
    const QStringView head = afterNum.first(ends[TimeField]);
    const QStringView body = afterNum.sliced(ends[TimeField] + 1, ends[BodyField] - ends[TimeField] - 1);
    // The head is checked for "%" and CR; the body is checked for a bar too only when nothing
    // follows it. A line holding any of these is not viewed, so Read re-writes it.
    if (HoldsAnyOf(head, u'%', u'\r', u'%') || HoldsAnyOf(body, u'%', u'\r', hasChannel ? u'%' : kFieldBar)) {
        return std::nullopt;
    }
    return SmsBoxLine(afterNum.utf16(), ends);
}

SmsBoxLine SmsBoxLine::Read(QStringView line, bool hasChannel, std::vector<QString>& texts) {
    // Dropping the CR keeps it out of the last field of a CRLF line.
    if (line.endsWith(u'\r')) line.chop(1);
    QStringView rest = line.sliced(line.indexOf(kFieldBar));
    if (const std::optional<SmsBoxLine> view = View(rest, hasChannel)) return *view;
    TakeField(rest, kFieldBar);  // the num, which belongs to the position
    const QString phoneNum = UnescapeFromFile(TakeField(rest, kFieldBar));
    const QString port = UnescapeFromFile(TakeField(rest, kFieldBar));
    const QString time = UnescapeFromFile(TakeField(rest, kFieldBar));
    // Without a channel, the body takes the rest of the line, bars included.
    const QString body = UnescapeFromFile(hasChannel ? TakeField(rest, kFieldBar) : rest);
    SmsBoxLineWriter writer(hasChannel);
    // With a channel, whatever is left after the body's bar is the channel, not escaped.
    writer.Add({phoneNum, port, time, body, hasChannel ? rest : QStringView()});
    SmsBoxLineWriter::Made made = std::move(writer).Finish();
    texts.push_back(std::move(made.text));
    return made.rows.front();
}

QStringView SmsBoxLine::Escaped(Field field) const {
    // The phone number starts one past the leading bar. The min keeps an empty trailing channel at
    // length 0, since its end equals the body's end.
    const quint32 start = field == PhoneNumField ? 1 : std::min(ends_[field - 1] + 1, ends_[field]);
    return {line_ + start, qsizetype(ends_[field] - start)};
}

QString SmsBoxLine::Unescaped(Field field) const { return UnescapeFromFile(Escaped(field)); }

QString SmsBoxLine::PhoneNum() const { return Unescaped(PhoneNumField); }
QString SmsBoxLine::Port() const { return Unescaped(PortField); }
QString SmsBoxLine::Time() const { return Unescaped(TimeField); }
QString SmsBoxLine::Body() const { return Unescaped(BodyField); }
// The channel is never escaped, so it is returned as stored.
QString SmsBoxLine::Channel() const { return Escaped(ChannelField).toString(); }

QStringView SmsBoxLine::Text(Field field, QString& room) const {
    // The channel is kept as it is.
    return field == ChannelField ? Escaped(field) : UnescapeFromFile(Escaped(field), room);
}

void SmsBoxLineWriter::Add(const SmsBoxLine::Texts& texts) {
    const std::array<QStringView, SmsBoxLine::kFieldCount> fields{texts.phoneNum, texts.port, texts.time,
                                                                  texts.body, texts.channel};
    // The received box writes four fields; the loop at the end sets the channel's end to the
    // line's end.
    const int written = hasChannel_ ? SmsBoxLine::kFieldCount : SmsBoxLine::ChannelField;
    qsizetype lineSize = 0;
    // Each field costs its bar plus its units; escaping keeps one unit for one, so this is the
    // exact size.
    for (int field = 0; field < written; ++field) lineSize += 1 + fields[field].size();
    const qsizetype start = text_.size();
    // Grown by doubling: a fetch writes thousands of lines into it.
    if (start + lineSize > text_.capacity()) text_.reserve(std::max(start + lineSize, 2 * text_.capacity()));
    text_.resize(start + lineSize);

    // The pointer is taken after the resize, which may have moved the text and so voided earlier
    // Last rows.
    char16_t* const line = reinterpret_cast<char16_t*>(text_.data()) + start;
    char16_t* to = line;
    std::array<quint32, SmsBoxLine::kFieldCount> ends{};
    for (int field = 0; field < written; ++field) {
        *to++ = kFieldBar;
        const QStringView text = fields[field];
        // Every text but the channel is escaped.
        to = field == SmsBoxLine::ChannelField ? std::copy_n(text.utf16(), text.size(), to)
                                               : CopyEscapedForFile(to, text);
        ends[field] = quint32(to - line);
    }
    for (int field = written; field < SmsBoxLine::kFieldCount; ++field) ends[field] = quint32(to - line);
    // Offsets are stored instead of pointers because later growth may move the text.
    made_.emplace_back(start, ends);
}

SmsBoxLine SmsBoxLineWriter::Last() const {
    const auto& [start, ends] = made_.back();
    return SmsBoxLine(reinterpret_cast<const char16_t*>(text_.constData()) + start, ends);
}

void SmsBoxLineWriter::DropLast() {
    // Truncating to the last line's start removes exactly that line's units.
    text_.truncate(made_.back().first);
    made_.pop_back();
}

SmsBoxLineWriter::Made SmsBoxLineWriter::Finish() && {
    Made made;
    made.text = std::move(text_);
    made.rows.reserve(made_.size());
    // Pointers are taken only once the text is final, so every row stays valid as long as
    // `made.text` is kept.
    const char16_t* units = reinterpret_cast<const char16_t*>(made.text.constData());
    for (const auto& [start, ends] : made_) made.rows.push_back(SmsBoxLine(units + start, ends));
    return made;
}
