#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <vector>

// One message of an SMS box, held as the text its box-file line has after
// the num: "|NUMBER|PORT|TIME|BODY", then "|FROM" in the sent box, every text
// but FROM escaped as the file has it (one unit for one). A loaded box's rows
// are views into the file's text, so that loading copies no text and saving
// copies each line whole; a text is unescaped only when asked for. Whoever
// keeps a row keeps the text it points into (the box's model does).
class SmsBoxLine {
public:
    // Read from a list file, rows point into its text.
    static constexpr bool kViewsFileText = true;

    enum Field { PhoneNumField, PortField, TimeField, BodyField, ChannelField, kFieldCount };

    // A message's texts as they are, not escaped.
    struct Texts {
        QStringView phoneNum;
        QStringView port;
        QStringView time;  // display form, "YYYY-MM-DD hh:mm:ss"
        QStringView body;
        QStringView channel;  // "from", the sent box only
    };

    // The row of a box file's line, INDEX|NUMBER|PORT|TIME|BODY[|FROM] (the
    // last field taking the rest of the line; a CR before its end dropped).
    // It views the line when saving it gives the line back; a line that
    // saving would change (a field missing, a unit left unescaped) gets a
    // text of its own in `texts`, in the form saving gives it.
    static SmsBoxLine Read(QStringView line, bool hasChannel, std::vector<QString>& texts);

    // The line's text from its first "|", as saved after the num.
    QStringView Line() const { return {line_, qsizetype(ends_[ChannelField])}; }
    // A field's text as the file has it.
    QStringView Escaped(Field field) const;

    QString PhoneNum() const;
    QString Port() const;
    QString Time() const;
    QString Body() const;
    // "WEB", "EMAIL", "API", "SYSTEM" or "---"; empty in the received box.
    QString Channel() const;
    // A field's text, unescaped into `room` when it needs it; the view may
    // be into `room`.
    QStringView Text(Field field, QString& room) const;

    bool checked = false;

private:
    friend class SmsBoxLineWriter;
    // The row viewing a line's text after its num (from its "|" on), when
    // saving the row gives that text back.
    static std::optional<SmsBoxLine> View(QStringView afterNum, bool hasChannel);
    SmsBoxLine(const char16_t* line, const std::array<quint32, kFieldCount>& ends) : line_(line), ends_(ends) {}
    QString Unescaped(Field field) const;

    const char16_t* line_;
    // Where each field ends in the line; the channel's end is the line's.
    std::array<quint32, kFieldCount> ends_;
};

// Makes rows of texts that are in no file yet: their lines are written one
// after the other into one text, which the rows then point into.
class SmsBoxLineWriter {
public:
    explicit SmsBoxLineWriter(bool hasChannel) : hasChannel_(hasChannel) {}

    // Room for `units` units of lines, so that adding them grows nothing.
    void Reserve(qsizetype units) { text_.reserve(units); }
    void Add(const SmsBoxLine::Texts& texts);
    // The row added last, valid until the next Add.
    SmsBoxLine Last() const;
    void DropLast();
    bool IsEmpty() const { return made_.empty(); }

    // The rows in the order added, and the text they point into.
    struct Made {
        std::vector<SmsBoxLine> rows;
        QString text;
    };
    Made Finish() &&;

private:
    bool hasChannel_;
    QString text_;
    std::vector<std::pair<qsizetype, std::array<quint32, SmsBoxLine::kFieldCount>>> made_;
};
