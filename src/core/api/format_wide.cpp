/*
 * Formats a template that WideTemplate has already checked at compile time against the argument
 * types. FormatChecked therefore walks it without bounds or type checks, taking one argument per
 * conversion in order, and ZeroPadded renders %02d and %04d.
 */
#include "format_wide.h"

namespace format_wide_detail {

namespace {

// printf's "%0Nd": the sign first, then zeros up to the whole width.
QString ZeroPadded(long long number, int width) {
    // Negated as unsigned so that the smallest long long still has a magnitude.
    const QString digits = QString::number(number < 0 ? -static_cast<unsigned long long>(number)
                                                      : static_cast<unsigned long long>(number));
    const QString sign = number < 0 ? QStringLiteral("-") : QString();
    // Example: -5 at width 4 gives one sign, one digit and two zeros, "-005"; a number wider than
    // the width is never cut.
    const int zeros = std::max<int>(0, width - int(sign.size()) - int(digits.size()));
    return sign + QString(zeros, u'0') + digits;
}

}  // namespace

QString FormatChecked(std::u16string_view tmpl, std::span<const Arg> args) {
    QString out;
    out.reserve(qsizetype(tmpl.size()) + 16);
    auto arg = args.begin();
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        const char16_t c = tmpl[i];
        if (c != u'%') {
            out.append(QChar(c));
            continue;
        }
        const char16_t spec = tmpl[i + 1];
        if (spec == u'%') {
            out.append(u'%');
            i += 1;
        } else if (spec == u's') {
            out.append((arg++)->text);
            i += 1;
        } else if (spec == u'd') {
            out.append(QString::number((arg++)->number));
            i += 1;
        } else {  // "02d" or "04d"
            // The digit after the 0 is the width, 2 or 4; i then skips all of "0Nd".
            out.append(ZeroPadded((arg++)->number, tmpl[i + 2] - u'0'));
            i += 3;
        }
    }
    return out;
}

void TemplateDoesNotMatchArguments() {}

}  // namespace format_wide_detail
