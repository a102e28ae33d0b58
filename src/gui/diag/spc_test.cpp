/*
 * Builds the "test" dialog: URL and event editors seeded from TestTextsAtOpening, with OK and
 * Cancel below them. OK sends the typed texts through SendTestEvent under a wait that disables the
 * dialog's buttons and blocks closing. The reply callback ends that wait first and then shows any
 * reply in a modal TestResult, leaving the console open for the next send.
 */
#include "spc_test.h"

#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "app/button_row.h"
#include "app/label_for.h"
#include "app/modal_runner.h"
#include "diag/test_console.h"
#include "test_result.h"
#include "sms/limited_text_edit.h"
#include "window_texts.h"

SpcTest::SpcTest(Session& session, QWidget* parent)
    : WaitingDialog(parent),
      session_(session),
      testUrl_(new LimitedTextEdit(kUrlMaxLength)),
      testEvent_(new LimitedTextEdit(kEventMaxLength)) {
    setWindowTitle(Text(kTestCaption));
    const TestTexts texts = TestTextsAtOpening(session_);
    testUrl_->SetTypedText(texts.url);
    testEvent_->SetTypedText(texts.event);
    // The URL editor grows to at most four lines; the event editor takes the rest of the height.
    testUrl_->setMaximumHeight(testUrl_->fontMetrics().lineSpacing() * 4);

    auto* ok = new QPushButton(Text(kOkButton));
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text(kCancelButton));
    connect(ok, &QPushButton::clicked, this, &SpcTest::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelFor(kTestUrlLabel, testUrl_));
    layout->addWidget(testUrl_);
    layout->addWidget(LabelFor(kTestEventLabel, testEvent_));
    layout->addWidget(testEvent_, 1);
    layout->addLayout(CenteredButtonRow({ok, cancel}));
    resize(480, 360);
}

void SpcTest::OnOk() {
    SendTestEvent(session_, this, {testUrl_->TypedText(), testEvent_->TypedText()},
                  [this, endWait = Wait().Begin()](const std::optional<QString>& reply) {
                      // The wait ends before anything else, so the buttons come back even when
                      // there is no reply.
                      endWait();
                      // No reply means nothing is shown; the dialog stays open as it was.
                      if (!reply) return;
                      TestResult result(*reply, this);
                      ModalRunner::Run(result);
                  });
}
