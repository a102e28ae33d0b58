/*
 * Builds a message page from widgets made elsewhere: the list on top, a read-only selection box
 * under its label, and a right-aligned row of buttons, each wired to its handler with the page as
 * the connection's context.
 */
#include "message_page_layout.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/label_for.h"
#include "window_texts.h"

QPlainTextEdit* LayOutMessagePage(QWidget& page, QWidget* list,
                                  std::initializer_list<PageButton> buttons) {
    auto* selection = new QPlainTextEdit;
    selection->setReadOnly(true);

    auto* buttonRow = new QHBoxLayout;
    // The stretch goes in before the buttons, so every button sits at the right end of the row.
    buttonRow->addStretch();
    for (const PageButton& button : buttons) {
        auto* pushButton = new QPushButton(Text(button.caption));
        QObject::connect(pushButton, &QPushButton::clicked, &page, button.onClick);
        buttonRow->addWidget(pushButton);
    }

    auto* layout = new QVBoxLayout(&page);
    // With stretch factors 3 and 1, the list takes three quarters of the spare height and the
    // selection box one quarter.
    layout->addWidget(list, 3);
    layout->addWidget(LabelFor(kSelectedMessageLabel, selection));
    layout->addWidget(selection, 1);
    layout->addLayout(buttonRow);
    return selection;
}
