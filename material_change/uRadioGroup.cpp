/*
 * Shows a captioned set of radio buttons and lets callers choose by index. A button's position in
 * FButtons is also its id in FGroup, so the two must be filled in the same order.
 */
#include "uRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), FGroup(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    const int cols = std::max(1, columns);
    // Rounds up, and the buttons then run down each column: 5 items in 2 columns give 3 rows, so
    // item 3 lands in row 0 of column 1.
    const int rows = (int(items.size()) + cols - 1) / cols;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items.at(i), this);
        b->setObjectName(QStringLiteral("item%1").arg(i));
        FGroup->addButton(b, i);
        grid->addWidget(b, i % std::max(1, rows), i / std::max(1, rows));
        FButtons.push_back(b);
    }
}

int TRadioGroup::ItemIndex() const {
    return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int i) {
    if (i >= 0 && i < Count()) {
        FButtons[size_t(i)]->setChecked(true);
        return;
    }
    // An exclusive group won't let its checked button be unchecked, so exclusivity is lifted while
    // they are cleared.
    FGroup->setExclusive(false);
    for (QRadioButton* b : FButtons)
        b->setChecked(false);
    FGroup->setExclusive(true);
}

QString TRadioGroup::ItemText(int i) const {
    return i >= 0 && i < Count() ? FButtons[size_t(i)]->text() : QString();
}

void TRadioGroup::SetItemText(int i, const QString& text) {
    if (i >= 0 && i < Count()) FButtons[size_t(i)]->setText(text);
}

QRadioButton* TRadioGroup::Button(int i) const {
    return i >= 0 && i < Count() ? FButtons[size_t(i)] : nullptr;
}
