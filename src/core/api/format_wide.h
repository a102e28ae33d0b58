#pragma once

#include <QString>
#include <QStringView>
#include <concepts>
#include <array>
#include <span>
#include <string_view>
#include <type_traits>

// printf-style formatting of wide text, checked at compile time.
//
// A template knows %s (wide text: QString or QStringView, never bytes), %d,
// %02d and %04d (integers) and %% (a percent sign). The template must be a
// constant; each conversion is matched against the argument's type when the
// call is compiled, so a mismatch is a build error, never undefined behaviour.

namespace format_wide_detail {

enum class ArgKind { Text, Integer };

template <class T>
constexpr ArgKind KindOf() {
    if constexpr (std::same_as<T, QString> || std::same_as<T, QStringView>) {
        return ArgKind::Text;
    } else {
        static_assert(std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                          !std::same_as<T, char16_t> && !std::same_as<T, wchar_t>,
                      "FormatWide takes wide text (QString) for %s and integers for %d");
        return ArgKind::Integer;
    }
}

// True when the conversions of `tmpl`, in order, take exactly `kinds`.
constexpr bool TemplateTakes(std::u16string_view tmpl, std::span<const ArgKind> kinds) {
    auto next = kinds.begin();
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        if (tmpl[i] != u'%') continue;
        const std::u16string_view rest = tmpl.substr(i + 1);
        ArgKind kind;
        if (rest.starts_with(u"%")) {
            i += 1;
            continue;
        } else if (rest.starts_with(u"s")) {
            kind = ArgKind::Text;
            i += 1;
        } else if (rest.starts_with(u"d")) {
            kind = ArgKind::Integer;
            i += 1;
        } else if (rest.starts_with(u"02d") || rest.starts_with(u"04d")) {
            kind = ArgKind::Integer;
            i += 3;
        } else {
            return false;
        }
        if (next == kinds.end() || *next != kind) return false;
        ++next;
    }
    return next == kinds.end();
}

struct Arg {
    ArgKind kind;
    QStringView text;
    long long number;
};

// Formats a template that TemplateTakes() has accepted for `args`.
QString FormatChecked(std::u16string_view tmpl, std::span<const Arg> args);

// Deliberately not constexpr: reaching it while compiling a template check
// makes the build fail at the offending call.
void TemplateDoesNotMatchArguments();

inline Arg MakeArg(const QString& text) { return {ArgKind::Text, text, 0}; }
inline Arg MakeArg(QStringView text) { return {ArgKind::Text, text, 0}; }
template <std::integral T>
Arg MakeArg(T number) {
    return {ArgKind::Integer, {}, static_cast<long long>(number)};
}

}  // namespace format_wide_detail

template <class... Args>
class WideTemplate {
public:
    template <class Text>
        requires std::convertible_to<const Text&, std::u16string_view>
    consteval WideTemplate(const Text& text) : text_(text) {
        constexpr std::array<format_wide_detail::ArgKind, sizeof...(Args)> kinds{
            format_wide_detail::KindOf<Args>()...};
        if (!format_wide_detail::TemplateTakes(text_, kinds)) {
            format_wide_detail::TemplateDoesNotMatchArguments();
        }
    }

    constexpr std::u16string_view Text() const { return text_; }

private:
    std::u16string_view text_;
};

template <class... Args>
QString FormatWide(WideTemplate<std::type_identity_t<Args>...> tmpl, const Args&... args) {
    const format_wide_detail::Arg packed[] = {format_wide_detail::MakeArg(args)...,
                                              format_wide_detail::Arg{}};
    return format_wide_detail::FormatChecked(tmpl.Text(), std::span(packed, sizeof...(Args)));
}
