#include "to_send_sms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/button_row.h"
#include "app/label_for.h"
#include "app/modal_runner.h"
#include "limited_text_edit.h"
#include "session.h"
#include "sms/compose_sms.h"
#include "sms/phone_number_import.h"
#include "window_texts.h"

namespace {
constexpr int kPortsPerRow = 8;

// How many port boxes show: a gateway of 4, 8 or 16 ports shows its own, any
// other count all 32.
int VisiblePorts(int portCount) {
    return portCount == 4 || portCount == 8 || portCount == 16 ? portCount : kMaxPorts;
}

QPushButton* MakeButton(const char16_t* caption) {
    return new QPushButton(Text(caption));
}
}  // namespace

ToSendSMS::ToSendSMS(Session& session, QWidget* parent)
    : QDialog(parent),
      session_(session),
      portsAtOpen_(session.Ports()),
      numbers_(new LimitedTextEdit(kNumbersMaxLength)),
      autoPorts_(new QCheckBox(Text(kAutoPortsBox))),
      encoding_(new QComboBox),
      message_(new LimitedTextEdit(kMessageMaxLength)) {
    // Index 0 and 1, in the order the encoding codes 0 and 8 follow.
    encoding_->addItems({Text(kGsm7BitItem), Text(kUcs2Item)});
    encoding_->setCurrentIndex(0);

    auto* import = MakeButton(kImportButton);
    auto* numbersRow = new QHBoxLayout;
    numbersRow->addWidget(LabelFor(kPhoneNumsLabel, numbers_));
    numbersRow->addWidget(numbers_, 1);
    numbersRow->addWidget(import, 0, Qt::AlignTop);

    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(autoPorts_);
    optionsRow->addSpacing(24);
    optionsRow->addWidget(LabelFor(kEncodingLabel, encoding_));
    optionsRow->addWidget(encoding_);
    optionsRow->addStretch();

    auto* ok = MakeButton(kOkButton);
    ok->setDefault(true);
    auto* cancel = MakeButton(kCancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numbersRow);
    layout->addLayout(optionsRow);
    layout->addWidget(MakePortBoxes());
    layout->addWidget(message_, 1);
    layout->addLayout(CenteredButtonRow({ok, cancel}));

    connect(import, &QPushButton::clicked, this, &ToSendSMS::OnImport);
    connect(autoPorts_, &QCheckBox::toggled, this, &ToSendSMS::OnAutoPorts);
    connect(ok, &QPushButton::clicked, this, &ToSendSMS::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 480);
}

QGroupBox* ToSendSMS::MakePortBoxes() {
    auto* group = new QGroupBox(Text(kPortsGroup));
    auto* grid = new QGridLayout(group);
    const int visible = VisiblePorts(portsAtOpen_.portCount);
    for (int port = 1; port <= kMaxPorts; ++port) {
        auto* box = new QCheckBox(Text(kPortBoxPrefix) + QString::number(port));
        box->setEnabled(portsAtOpen_.Usable(port));
        // Hidden boxes keep their place, so the rows do not shift.
        QSizePolicy policy = box->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        box->setSizePolicy(policy);
        box->setVisible(port <= visible);
        grid->addWidget(box, (port - 1) / kPortsPerRow, (port - 1) % kPortsPerRow);
        portBoxes_[size_t(port - 1)] = box;
    }
    return group;
}

void ToSendSMS::SetNumbersText(const QString& text) {
    numbers_->setPlainText(text);
}

void ToSendSMS::SetMessageText(const QString& text) {
    message_->setPlainText(text);
}

QString ToSendSMS::NumbersText() const {
    return numbers_->toPlainText();
}

QString ToSendSMS::MessageText() const {
    return message_->toPlainText();
}

void ToSendSMS::OnAutoPorts(bool on) {
    // With the gateway choosing, the port boxes are ignored; unusable ones
    // stay disabled either way.
    for (int port = 1; port <= kMaxPorts; ++port) {
        if (portsAtOpen_.Usable(port)) portBoxes_[size_t(port - 1)]->setEnabled(!on);
    }
}

void ToSendSMS::OnImport() {
    const QString path = ModalRunner::OpenFileName(this, Text(kImportCaption), Text(kImportFilter));
    if (path.isEmpty()) return;
    const PhoneNumberImport imported = ImportPhoneNumbers(path);
    if (!imported.message.isEmpty()) session_.Notify().Notify(imported.message);
    if (imported.numbers) SetNumbersText(*imported.numbers);
}

ComposedSms ToSendSMS::Composed() const {
    ComposedSms sms;
    sms.numbersText = NumbersText();
    sms.messageText = MessageText();
    sms.autoPorts = autoPorts_->isChecked();
    for (size_t i = 0; i < portBoxes_.size(); ++i) sms.portChecked[i] = portBoxes_[i]->isChecked();
    sms.encoding = encoding_->currentIndex() == 1 ? SmsEncoding::Ucs2 : SmsEncoding::Gsm7Bit;
    return sms;
}

void ToSendSMS::OnOk() {
    if (SendComposedSms(session_, Composed()) != SendOutcome::Refused) accept();
}
