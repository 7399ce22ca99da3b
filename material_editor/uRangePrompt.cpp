/*
 * Edits the one Begin/End pair of the options' single select-by filter and writes it back on OK.
 * pEditOptions must be set before the dialog is shown, because the caption is read in showEvent
 * and not in the constructor. F2 in either box asks LookupOption which list belongs to the
 * filter's name and puts the chosen entry into that box. A blank end is filled from the begin in
 * two places: when the end box gains focus, and again in Accept for an end box that was never
 * entered.
 */
#include "uRangePrompt.h"

#include "forms/uFormUtils.h"
#include "uFenroOptions.h"
#include "uLookupList.h"
#include "util/uJxUtils.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TRangePromptFrm::TRangePromptFrm(QWidget* AOwner) : QDialog(AOwner) {
    setWindowTitle(QStringLiteral("Material Editor Search"));
    auto* gb = new QGroupBox(QStringLiteral("Select Records by:"), this);
    lblSelectBy = new QLabel(gb);
    edBegin = new QLineEdit(gb);
    edEnd = new QLineEdit(gb);
    auto* g = new QGridLayout(gb);
    g->addWidget(lblSelectBy, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Beginning Value"), gb), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Ending Value"), gb), 1, 1);
    g->addWidget(edBegin, 2, 0);
    g->addWidget(edEnd, 2, 1);
    const TOkCancelRow row = MakeOkCancelRow(this);
    btnOK = row.ok;
    QPushButton* cancel = row.cancel;
    QHBoxLayout* b = row.layout;
    auto* all = new QVBoxLayout(this);
    all->addWidget(gb);
    all->addLayout(b);
    edEnd->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Accept();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The name must match the table exactly, letter case included. "Lot Number" gives 13 with the
// search box, "Class Code" gives 3 without it, and a name outside the table, such as "Location",
// gives 0.
int TRangePromptFrm::LookupOption(const QString& FilterName, bool& SearchBox) {
    static const struct {
        const char* name;
        int option;
        bool search;
    } table[] = {{"Material Name", 11, true}, {"Lot Number", 13, true}, {"Account Number", 7, false},
                 {"Class Code", 3, false},    {"File Name", 6, false},  {"Material Type", 8, false},
                 {"Vendor Code", 5, false}};
    for (const auto& t : table)
        if (FilterName == QLatin1String(t.name)) {
            SearchBox = t.search;
            return t.option;
        }
    SearchBox = false;
    return 0;
}

void TRangePromptFrm::showEvent(QShowEvent* e) {
    if (pEditOptions) lblSelectBy->setText(pEditOptions->SingleSelectRecordsBy()->FilterName);
    QDialog::showEvent(e);
}

bool TRangePromptFrm::eventFilter(QObject* o, QEvent* e) {
    // Only a blank end is filled, so a typed value survives; the filled text is selected so that
    // the next keystroke replaces it.
    if (o == edEnd && e->type() == QEvent::FocusIn && Trim(edEnd->text()).isEmpty()) {
        edEnd->setText(Trim(edBegin->text()));
        edEnd->selectAll();
    }
    return QDialog::eventFilter(o, e);
}

void TRangePromptFrm::Accept() {
    if (Trim(edEnd->text()).isEmpty()) edEnd->setText(Trim(edBegin->text()));
    // Without options the dialog still closes normally, but the values stay in the boxes.
    if (!pEditOptions) return;
    TFenroSearchFilter* f = pEditOptions->SingleSelectRecordsBy();
    f->BeginningValue = Trim(edBegin->text());
    f->EndingValue = Trim(edEnd->text());
}

void TRangePromptFrm::Lookup(QLineEdit* Target) {
    if (!pEditOptions) return;
    bool search = false;
    const int option = LookupOption(pEditOptions->SingleSelectRecordsBy()->FilterName, search);
    if (option == 0) return;
    TfLookupList list(this);
    list.SetSearchBox(search);
    QString r2;
    const QString r = Trim(list.LookupData(option, QString(), pEditOptions->SelectPtrFile(),
                                           pEditOptions->SelectDatFile(), r2));
    // An empty lookup result leaves what was typed in the box.
    if (!r.isEmpty()) Target->setText(r);
}

void TRangePromptFrm::keyPressEvent(QKeyEvent* e) {
    // Alt+F2 is left to the base class; plain F2 is consumed even when neither box has the focus.
    if (e->key() == Qt::Key_F2 && !(e->modifiers() & Qt::AltModifier)) {
        if (edBegin->hasFocus()) Lookup(edBegin);
        else if (edEnd->hasFocus()) Lookup(edEnd);
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
