/*
 * Runs the delete-USSD dialog. The port boxes and "Select_all" are read into a DeleteUssdForm,
 * which is passed to DeleteOnDevice with the port states copied at opening. The text for the
 * outcome is then shown as a notice. The boxes and the toggle keep their state between deletes.
 */
#include "delete_ussd_dlg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/button_row.h"
#include "session.h"
#include "ussd/delete_ussd.h"
#include "window_texts.h"

DeleteUSSD::DeleteUSSD(Session& session, QWidget* parent)
    : WaitingDialog(parent),
      session_(session),
      portsAtOpen_(session.Ports()),
      selectAll_(new QCheckBox(Text(kSelectAllBox))) {
    setWindowTitle(Text(kDeleteUssdCaption));

    auto* portGrid = new QGridLayout;
    // The grid is filled before it joins the dialog layout further down; it shows the port count
    // and usability as they were when the dialog opened.
    portBoxes_ = AddPortBoxes(*portGrid, portsAtOpen_);

    auto* remove = new QPushButton(Text(kDeleteButton));
    remove->setDefault(true);
    auto* cancel = new QPushButton(Text(kCancelButton));

    auto* optionsRow = new QHBoxLayout;
    optionsRow->addWidget(selectAll_);
    optionsRow->addLayout(CenteredButtonRow({remove, cancel}), 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(portGrid);
    layout->addSpacing(12);
    layout->addLayout(optionsRow);

    connect(selectAll_, &QCheckBox::toggled, this, &DeleteUSSD::ToggleSelectAll);
    connect(remove, &QPushButton::clicked, this, &DeleteUSSD::OnDelete);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DeleteUSSD::ToggleSelectAll(bool on) {
    // The ticks stay; they count again once "Select_all" is off.
    SetUsablePortBoxesEnabled(portBoxes_, portsAtOpen_, !on);
}

void DeleteUSSD::OnDelete() {
    DeleteUssdForm form;
    form.portTicked = TickedPorts(portBoxes_);
    // Both the ticks and the Select_all flag are sent, so ticks left in place under Select_all
    // reach DeleteOnDevice as well.
    form.selectAll = selectAll_->isChecked();
    DeleteOnDevice(session_, this, form, portsAtOpen_,
                   [this, endWait = Wait().Begin()](DeleteUssdOutcome outcome) {
                       // The wait ends on every outcome.
                       endWait();
                       const QString answer = DeleteUssdAnswer(outcome);
                       // An empty answer text shows no notice.
                       if (!answer.isEmpty()) session_.Notify().Notify(answer);
                   });
}
