/*
 * Builds the delete-SMS dialog out of time and phone number fields, one check box per port as the
 * ports stood at opening, a select-all box and a choice between the sent and received box. On
 * Delete, Form gathers these into a DeleteSmsForm, and DeleteOnDevice sends it with the opening
 * port states. The dialog's wait begins when the request is made and ends in its callback, which
 * passes any non-empty answer for the outcome to the session's notifier.
 */
#include "delete_sms_dlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/button_row.h"
#include "app/label_for.h"
#include "port_boxes.h"
#include "session.h"
#include "sms/delete_sms.h"
#include "window_texts.h"

namespace {
QLineEdit* NewField() {
    auto* field = new QLineEdit;
    // All three text fields share the one length limit DeleteSMS declares, so typing stops at the
    // same point in each.
    field->setMaxLength(DeleteSMS::kFieldMaxLength);
    return field;
}

void AddLabelled(QHBoxLayout& row, const char16_t* label, QWidget* control) {
    row.addWidget(LabelFor(label, control));
    // Stretch 1 gives the row's spare width to the field, not to its label.
    row.addWidget(control, 1);
}
}  // namespace

DeleteSMS::DeleteSMS(Session& session, QWidget* parent)
    : WaitingDialog(parent),
      session_(session),
      portsAtOpen_(session.Ports()),
      beginTime_(NewField()),
      endTime_(NewField()),
      phoneNums_(NewField()),
      selectAll_(new QCheckBox(Text(kSelectAllBox))),
      smsBox_(new QComboBox) {
    setWindowTitle(Text(kDeleteSmsCaption));
    // Index 0 the sent box ("s"), index 1 the received box ("r").
    smsBox_->addItems({Text(kSendingItem), Text(kRecvingItem)});
    smsBox_->setCurrentIndex(0);

    auto* timesRow = new QHBoxLayout;
    AddLabelled(*timesRow, kBeginTimeLabel, beginTime_);
    timesRow->addSpacing(16);
    AddLabelled(*timesRow, kEndTimeLabel, endTime_);
    auto* numbersRow = new QHBoxLayout;
    AddLabelled(*numbersRow, kPhoneNumLabel, phoneNums_);

    auto* portGrid = new QGridLayout;
    // The boxes follow portsAtOpen_, not the live state, so they match the states that
    // ToggleSelectAll and the delete request are given.
    portBoxes_ = AddPortBoxes(*portGrid, portsAtOpen_);

    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(selectAll_);
    optionsRow->addSpacing(24);
    optionsRow->addWidget(LabelFor(kSmsBoxLabel, smsBox_));
    optionsRow->addWidget(smsBox_);
    optionsRow->addStretch();

    auto* remove = new QPushButton(Text(kDeleteButton));
    remove->setDefault(true);
    auto* cancel = new QPushButton(Text(kCancelButton));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(timesRow);
    layout->addLayout(numbersRow);
    layout->addLayout(portGrid);
    layout->addLayout(optionsRow);
    layout->addLayout(CenteredButtonRow({remove, cancel}));

    connect(selectAll_, &QCheckBox::toggled, this, &DeleteSMS::ToggleSelectAll);
    connect(remove, &QPushButton::clicked, this, &DeleteSMS::OnDelete);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DeleteSMS::ToggleSelectAll(bool on) {
    // The ticks stay; they count again once "Select_all" is off.
    SetUsablePortBoxesEnabled(portBoxes_, portsAtOpen_, !on);
}

DeleteSmsForm DeleteSMS::Form() const {
    DeleteSmsForm form;
    form.portTicked = TickedPorts(portBoxes_);
    form.selectAll = selectAll_->isChecked();
    form.beginTime = beginTime_->text();
    form.endTime = endTime_->text();
    form.phoneNums = phoneNums_->text();
    // Index 1 means the received box; any other index sends the request for the sent box.
    form.receivedBox = smsBox_->currentIndex() == 1;
    return form;
}

void DeleteSMS::OnDelete() {
    DeleteOnDevice(session_, this, Form(), portsAtOpen_,
                   [this, endWait = Wait().Begin()](DeleteSmsOutcome outcome) {
                       endWait();
                       const QString answer = DeleteSmsAnswer(outcome);
                       // An outcome whose answer is empty shows no notice at all.
                       if (!answer.isEmpty()) session_.Notify().Notify(answer);
                   });
}
