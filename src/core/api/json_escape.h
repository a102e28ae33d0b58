#pragma once

#include <QString>
#include <QStringView>

// Makes a text safe to stand between the double quotes of a JSON string value,
// so that a quote, backslash or line break in a message can neither break the
// request body nor add fields to it. Non-ASCII text is left as it is.
QString JsonEscape(QStringView text);
