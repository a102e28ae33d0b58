/*
 * Installs a dialog handler in ModalRunner for as long as the object lives; each dialog's title is
 * recorded and queued answers are used in first-in, first-out order. The free helpers build
 * answers from typing into labelled edits and clicking buttons.
 */
#include "dialog_operator.h"

#include <QLineEdit>
#include <QTest>

#include "app/modal_runner.h"
#include "find_controls.h"

DialogOperator::DialogOperator() {
    ModalRunner::SetDialogHandler([this](QDialog& dialog) {
        captions_.append(dialog.windowTitle());
        if (answers_.empty()) return;
        // Popped before it runs, so a dialog opened from inside this answer takes the next one.
        const Answer answer = std::move(answers_.front());
        answers_.pop_front();
        answer(dialog);
    });
}

DialogOperator::~DialogOperator() {
    // Cleared so later dialogs never reach a destroyed operator.
    ModalRunner::SetDialogHandler({});
}

void TypeInto(QWidget& root, const QString& label, const QString& text) {
    if (text.isNull()) return;
    auto* edit = ControlLabelled<QLineEdit>(root, label);
    QVERIFY2(edit, qPrintable(label));
    edit->selectAll();
    // All text is already selected, so Delete empties the edit, and typed keys replace it.
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
}

void ClickButton(QWidget& root, const QString& caption) {
    QPushButton* button = ButtonNamed(root, caption);
    QVERIFY2(button, qPrintable(caption));
    QTest::mouseClick(button, Qt::LeftButton);
}

DialogOperator::Answer Click(const QString& caption) {
    return [caption](QDialog& dialog) { ClickButton(dialog, caption); };
}

DialogOperator::Answer AnswerSystemSet(const QString& serverIp, const QString& userName,
                                       const QString& password, const QString& button) {
    return [=](QDialog& dialog) {
        TypeInto(dialog, QStringLiteral("server ip :"), serverIp);
        TypeInto(dialog, QStringLiteral("user name :"), userName);
        TypeInto(dialog, QStringLiteral("password :"), password);
        Click(button)(dialog);
    };
}
