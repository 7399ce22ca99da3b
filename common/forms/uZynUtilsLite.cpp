/*
 * Converts window styles to and from names, parks and restores a form's style, lays out a pair of
 * buttons, finds command-line switches and shows message boxes over a form. SaveFormStyle and
 * RestoreFormStyle share the list behind FormStyleList: a save must come first, and a restore
 * reads its line without removing it. FormStyleOf works the style out from the live widget on each
 * call. FormMessageDlg leaves the list alone and keeps the style in a local guard.
 */
#include "forms/uZynUtilsLite.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

QString FormStyleName(TFormStyle style) {
    switch (style) {
    case TFormStyle::fsMDIChild:
        return QStringLiteral("fsMDIChild");
    case TFormStyle::fsMDIForm:
        return QStringLiteral("fsMDIForm");
    case TFormStyle::fsStayOnTop:
        return QStringLiteral("fsStayOnTop");
    case TFormStyle::fsNormal:
        break;
    }
    // Without a default label above, a compiler can warn when a new style has no case.
    return QStringLiteral("fsNormal");
}

TFormStyle FormStyleFromName(const QString& name) {
    // fsNormal is left out because the last return gives it. A new style must be added here as
    // well, or its name reads back as fsNormal.
    for (TFormStyle s : {TFormStyle::fsMDIChild, TFormStyle::fsMDIForm, TFormStyle::fsStayOnTop})
        if (name == FormStyleName(s)) return s;
    return TFormStyle::fsNormal;
}

TFormStyle FormStyleOf(const QWidget* frm) {
    if (!frm) return TFormStyle::fsNormal;
    // Tested first, so an MDI child that also has the flag counts as fsStayOnTop.
    if (frm->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return TFormStyle::fsStayOnTop;
    if (qobject_cast<const QMdiSubWindow*>(frm->parentWidget())) return TFormStyle::fsMDIChild;
    if (const auto* mw = qobject_cast<const QMainWindow*>(frm))
        if (qobject_cast<const QMdiArea*>(mw->centralWidget())) return TFormStyle::fsMDIForm;
    return TFormStyle::fsNormal;
}

void SetFormStyle(QWidget* frm, TFormStyle style) {
    if (!frm) return;
    const bool onTop = style == TFormStyle::fsStayOnTop;
    // Leaving early when the flag is already right spares the window a needless hide and show.
    if (frm->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    // Changing a window's flags hides it; show it again when it was shown.
    const bool shown = frm->isVisible();
    frm->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) frm->show();
}

QString GetStyleName(const QWidget* frm) {
    return FormStyleName(FormStyleOf(frm));
}

QStringList& FormStyleList() {
    static QStringList list;
    return list;
}

namespace {
QString classNameOf(const QWidget* frm) {
    // The nearest class with Q_OBJECT gives the name, so all forms of one class share one entry.
    return QString::fromLatin1(frm->metaObject()->className());
}

// Index of the line "name=..." in the list; -1 when absent.
qsizetype styleLine(const QString& name) {
    // The "=" belongs to the prefix, so "TMain" does not match the line "TMainForm=fsNormal".
    const QString prefix = name + QLatin1Char('=');
    const QStringList& list = FormStyleList();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).startsWith(prefix, Qt::CaseInsensitive)) return i;
    return -1;
}
} // namespace

void SaveFormStyle(QWidget* frm) {
    if (!frm) return;
    const QString name = classNameOf(frm);
    // Read before SetFormStyle below clears the flag. Restore before saving again: a second save
    // would record fsNormal over fsStayOnTop.
    const QString line = name + QLatin1Char('=') + GetStyleName(frm);
    const qsizetype i = styleLine(name);
    if (i >= 0)
        FormStyleList()[i] = line;
    else
        FormStyleList().append(line);
    SetFormStyle(frm, TFormStyle::fsNormal);
    frm->update();
}

void RestoreFormStyle(QWidget* frm) {
    if (!frm) return;
    const qsizetype i = styleLine(classNameOf(frm));
    if (i < 0) return;
    const QString& line = FormStyleList().at(i);
    const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
    // A blank value leaves the window as it is, while an unknown name becomes fsNormal and clears
    // the flag.
    if (value.trimmed().isEmpty()) return;
    SetFormStyle(frm, FormStyleFromName(value));
    frm->update();
}

TButtonPairGeometry LayoutButtonPair(TButtonPairGeometry g) {
    // Widths 75 and 80 give a box of 170 with button 2 at 90, a gap of 15 after button 1.
    g.boxWidth = g.width1 + g.width2 + 15;
    g.boxVisible = true;
    if (g.visible1 && g.visible2) {
        g.left1 = 0;
        g.left2 = g.boxWidth - g.width2;
    } else if (g.visible1) {
        g.boxWidth = g.width1;
        g.left1 = 0;
    } else if (g.visible2) {
        g.boxWidth = g.width2;
        g.left2 = 0;
    } else {
        g.boxVisible = false;
    }
    // Only button 1's height counts, and both buttons get this top: box 41 and button 25 give 8.
    g.top = (g.boxHeight - g.height1) / 2;
    return g;
}

void LayoutButtonPair(QWidget* Btn1, QWidget* Btn2, QGroupBox* Box) {
    if (!Btn1 || !Btn2 || !Box) return;
    TButtonPairGeometry g;
    g.width1 = Btn1->width();
    g.height1 = Btn1->height();
    g.left1 = Btn1->x();
    // isHidden is used because isVisible is also false while the parent window is not yet shown.
    g.visible1 = !Btn1->isHidden();
    g.width2 = Btn2->width();
    g.left2 = Btn2->x();
    g.visible2 = !Btn2->isHidden();
    g.boxHeight = Box->height();
    g = LayoutButtonPair(g);
    Box->setFixedWidth(g.boxWidth);
    Box->setVisible(g.boxVisible);
    Btn1->move(g.left1, g.top);
    Btn2->move(g.left2, g.top);
}

bool FindSwitch(const QStringList& args, const QString& Name) {
    for (const QString& a : args) {
        // The length test comes first, so at(0) is never reached for an empty argument.
        if (a.size() < 2 || (a.at(0) != QLatin1Char('-') && a.at(0) != QLatin1Char('/'))) continue;
        // The whole rest must match: "/log=1" does not match "log".
        if (QStringView(a).mid(1).compare(Name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool FindSwitch(const QString& Name) {
    return FindSwitch(QCoreApplication::arguments().mid(1), Name);
}

int FormMessageDlg(QWidget* Form, const QString& Msg, platform::MsgKind DlgType, int HelpCtx,
                   TMsgDlgButtons Buttons) {
    Q_UNUSED(HelpCtx);
    // Puts the form's style back however the box ends.
    struct StyleGuard {
        QWidget* form;
        TFormStyle style;
        ~StyleGuard() { SetFormStyle(form, style); }
    } guard{Form, FormStyleOf(Form)};
    // The guard above has already read the old style. A null Form passes through harmlessly, as
    // both style functions accept it.
    SetFormStyle(Form, TFormStyle::fsNormal);

    platform::Dialogs& d = platform::dialogs();
    switch (Buttons) {
    case TMsgDlgButtons::YesNo:
        return d.confirm(Msg) ? mrYes : mrNo;
    case TMsgDlgButtons::AbortRetryIgnore:
        switch (d.abortRetryIgnore(Msg)) {
        case platform::Answer::Abort:
            return mrAbort;
        case platform::Answer::Retry:
            return mrRetry;
        default:
            return mrIgnore;
        }
    case TMsgDlgButtons::Ok:
        break;
    }
    d.message(Msg, DlgType);
    return mrOk;
}
