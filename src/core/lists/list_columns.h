#pragma once

#include <QString>
#include <span>

// One column of a list: where its model shows it, the caption the window
// heads it with, and the name the command line and the export give it.
struct ListColumn {
    int column;
    const char16_t* caption;
    const char16_t* name;
};

// Whether printed and exported rows start with the row's "num", as a number.
enum class JsonNum { Omitted, Included };

// A list's columns in the order they are printed and exported (the message
// last, so that a printed table row ends with it), after the num.
struct ListColumns {
    std::span<const ListColumn> printed;
    JsonNum num;

    // The caption of the model's column `column`: column 0 of a list that
    // numbers its rows itself is "num".
    QString CaptionOf(int column) const {
        for (const ListColumn& c : printed) {
            if (c.column == column) return QString::fromUtf16(c.caption);
        }
        return column == 0 ? QStringLiteral("num") : QString();
    }
};
