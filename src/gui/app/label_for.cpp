/*
 * Makes a buddy label and gives the control an accessible name taken from the label's text.
 */
#include "label_for.h"

#include "window_texts.h"

QLabel* LabelFor(const char16_t* text, QWidget* control) {
    auto* label = new QLabel(Text(text));
    label->setBuddy(control);
    QString name = label->text().trimmed();
    while (name.endsWith(u':') || name.endsWith(u'\uFF1A')) name = name.chopped(1).trimmed();
    control->setAccessibleName(name);
    return label;
}
