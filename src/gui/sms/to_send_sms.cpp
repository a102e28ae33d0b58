/*
 * Runs the compose dialog. The constructor builds and wires the fields. ShowLength keeps the
 * counter and the UCS2 hint in step with the message and the encoding. OnOk packs the fields into
 * a ComposedSms and hands it to SendComposedSms. The port states are copied once at opening, and
 * that copy sets up the boxes, drives the auto-ports toggling and goes with the send, so later
 * port changes do not reach the dialog.
 */
#include "to_send_sms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/button_row.h"
#include "app/label_for.h"
#include "app/modal_runner.h"
#include "limited_text_edit.h"
#include "port_boxes.h"
#include "session.h"
#include "sms/compose_sms.h"
#include "sms/phone_number_import.h"
#include "sms/sms_length.h"
#include "window_texts.h"

namespace {
// The combo's items: index 0 and 1, in the order the encoding codes 0 and 8 follow.
constexpr int kUcs2Index = 1;

QPushButton* MakeButton(const char16_t* caption) {
    return new QPushButton(Text(caption));
}
}  // namespace

ToSendSMS::ToSendSMS(Session& session, QWidget* parent)
    : WaitingDialog(parent),
      session_(session),
      portsAtOpen_(session.Ports()),
      numbers_(new LimitedTextEdit(kNumbersMaxLength)),
      autoPorts_(new QCheckBox(Text(kAutoPortsBox))),
      encoding_(new QComboBox),
      message_(new LimitedTextEdit(kMessageMaxLength)),
      length_(new QLabel),
      needUcs2_(new QLabel),
      useUcs2_(MakeButton(kUseUcs2Button)) {
    // Item order matters: Encoding() reads index 1 as UCS2 and anything else as GSM-7bit, so the
    // GSM item must come first.
    encoding_->addItems({Text(kGsm7BitItem), Text(kUcs2Item)});
    encoding_->setCurrentIndex(0);

    auto* import = MakeButton(kImportButton);
    auto* numbersRow = new QHBoxLayout;
    numbersRow->addWidget(LabelFor(kPhoneNumsLabel, numbers_));
    numbersRow->addWidget(numbers_, 1);
    // AlignTop keeps the import button level with the top of the numbers box as the dialog grows.
    numbersRow->addWidget(import, 0, Qt::AlignTop);

    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(autoPorts_);
    optionsRow->addSpacing(24);
    optionsRow->addWidget(LabelFor(kEncodingLabel, encoding_));
    optionsRow->addWidget(encoding_);
    optionsRow->addStretch();

    // Enter keeps sending: the switch never becomes the default button.
    useUcs2_->setAutoDefault(false);
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(length_);
    lengthRow->addStretch();
    lengthRow->addWidget(needUcs2_);
    lengthRow->addWidget(useUcs2_);

    auto* ok = MakeButton(kOkButton);
    ok->setDefault(true);
    auto* cancel = MakeButton(kCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numbersRow);
    layout->addLayout(optionsRow);
    layout->addWidget(MakePortBoxes());
    // Stretch factor 1 gives the message box all the spare height of the dialog.
    layout->addWidget(message_, 1);
    layout->addLayout(lengthRow);
    layout->addLayout(CenteredButtonRow({ok, cancel}));

    connect(import, &QPushButton::clicked, this, &ToSendSMS::OnImport);
    connect(autoPorts_, &QCheckBox::toggled, this, &ToSendSMS::OnAutoPorts);
    connect(ok, &QPushButton::clicked, this, &ToSendSMS::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(message_, &QPlainTextEdit::textChanged, this, &ToSendSMS::ShowLength);
    // Any index change, whether from the combo or from OnUseUcs2, recounts the message under the
    // new encoding.
    connect(encoding_, &QComboBox::currentIndexChanged, this, &ToSendSMS::ShowLength);
    connect(useUcs2_, &QPushButton::clicked, this, &ToSendSMS::OnUseUcs2);
    // This fills the counter and sets the hint's visibility before the dialog is first shown.
    ShowLength();
    resize(560, 480);
}

QGroupBox* ToSendSMS::MakePortBoxes() {
    auto* group = new QGroupBox(Text(kPortsGroup));
    // The grid is created with the group as its parent, so it becomes the group's layout; the
    // boxes are kept for OnAutoPorts and Composed.
    portBoxes_ = AddPortBoxes(*new QGridLayout(group), portsAtOpen_);
    return group;
}

void ToSendSMS::SetNumbersText(const QString& text) {
    numbers_->SetTypedText(text);
}

void ToSendSMS::SetMessageText(const QString& text) {
    message_->SetTypedText(text);
}

QString ToSendSMS::NumbersText() const {
    return numbers_->TypedText();
}

QString ToSendSMS::MessageText() const {
    return message_->TypedText();
}

void ToSendSMS::OnAutoPorts(bool on) {
    // Turning auto ports on disables the usable boxes, but their ticks remain and are still sent
    // in Composed next to the autoPorts flag.
    SetUsablePortBoxesEnabled(portBoxes_, portsAtOpen_, !on);
}

void ToSendSMS::OnImport() {
    const QString path = ModalRunner::OpenFileName(this, Text(kImportCaption), Text(kImportFilter));
    // An empty path ends the import with nothing changed.
    if (path.isEmpty()) return;
    const PhoneNumberImport imported = ImportPhoneNumbers(path);
    // A note and numbers can both come back: the note is shown first, then any numbers replace the
    // whole numbers text.
    if (!imported.message.isEmpty()) session_.Notify().Notify(imported.message);
    if (imported.numbers) SetNumbersText(*imported.numbers);
}

void ToSendSMS::OnUseUcs2() {
    // Setting the index emits currentIndexChanged, which runs ShowLength and hides the hint and
    // the switch.
    encoding_->setCurrentIndex(kUcs2Index);
    // The switch hides itself; the operator goes on typing.
    message_->setFocus();
}

void ToSendSMS::ShowLength() {
    const SmsEncoding encoding = Encoding();
    const QString message = MessageText();
    length_->setText(SmsLengthText(CountSms(message, encoding), encoding));
    // Only GSM-7bit can need the switch. Under UCS2 the text is empty, so both the label and the
    // button are hidden.
    const QString needUcs2 =
        encoding == SmsEncoding::Gsm7Bit ? NeedUcs2Text(CharactersNeedingUcs2(message)) : QString();
    needUcs2_->setText(needUcs2);
    needUcs2_->setVisible(!needUcs2.isEmpty());
    useUcs2_->setVisible(!needUcs2.isEmpty());
}

SmsEncoding ToSendSMS::Encoding() const {
    // Any index but 1, including -1 for an empty combo, reads as GSM-7bit.
    return encoding_->currentIndex() == kUcs2Index ? SmsEncoding::Ucs2 : SmsEncoding::Gsm7Bit;
}

ComposedSms ToSendSMS::Composed() const {
    ComposedSms sms;
    sms.numbersText = NumbersText();
    sms.messageText = MessageText();
    sms.autoPorts = autoPorts_->isChecked();
    // All kMaxPorts ticks are taken, including those of hidden and disabled boxes.
    sms.portChecked = TickedPorts(portBoxes_);
    sms.encoding = Encoding();
    return sms;
}

void ToSendSMS::OnOk() {
    // The task is recorded when the answer comes, so the dialog stays until then.
    SendComposedSms(session_, this, Composed(), portsAtOpen_,
                    [this, endWait = Wait().Begin()](SendOutcome outcome, long long) {
                        // The wait ends first, so the buttons come back even when the dialog stays
                        // open.
                        endWait();
                        // Any outcome other than Refused closes the dialog as accepted; the second
                        // callback argument is not used.
                        if (outcome != SendOutcome::Refused) accept();
                    });
}
