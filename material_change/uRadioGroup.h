#pragma once
// A captioned group of radio buttons chosen by index (the radio group of the material-change
// program's windows): items laid out in columns, ItemIndex -1 when none is chosen.
//
// Thread rule: user-interface thread.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);
    int ItemIndex() const;
    void SetItemIndex(int i); // -1 chooses none
    int Count() const { return int(FButtons.size()); }
    QString ItemText(int i) const;
    void SetItemText(int i, const QString& text);
    QRadioButton* Button(int i) const;

private:
    QButtonGroup* FGroup;
    std::vector<QRadioButton*> FButtons;
};
