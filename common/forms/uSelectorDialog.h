#pragma once
// The base of the small modal choosers (selectors, sort and option dialogs): the OK/Cancel
// foot, the "F2-List" menu, radio groups, and a hook at the first show and at every show.
//
// Thread rule: user-interface thread.

#include <QDialog>
#include <QStringList>
#include <functional>

class QAction;
class QBoxLayout;
class QButtonGroup;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

class TSelectorDialog : public QDialog {
public:
    using QDialog::QDialog;

    // The foot's buttons, once AddOkCancel made them.
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // Once, when the dialog is first shown (after QDialog's own show handling).
    virtual void FirstShown() {}
    // Each time the dialog is shown, after FirstShown.
    virtual void Shown() {}

    // Puts the OK/Cancel row ("&OK", "&Cancel", right-aligned) at the foot of v: OK is the
    // default button, Cancel rejects. The caller wires OK.
    void AddOkCancel(QBoxLayout* v);
    // Gives v a menu bar with the "F2-List" command (key F2) calling lookUp; returns it.
    QAction* AddListMenu(QVBoxLayout* v, std::function<void()> lookUp);
    // A titled group of radio buttons, one per item (ids 0..), the item Checked chosen, added
    // to into.
    QButtonGroup* AddRadioGroup(QBoxLayout* into, const QString& Title, const QStringList& Items, int Checked);

private:
    bool FShown = false;
};
