/*
 * The about box builds its widgets once, in the constructor, and FormCreate fills them from the
 * program's version information. Each show passes through showEvent to FormShow, which fits the
 * height to the help text, centres the box and restarts the logo's turn. Double-clicks on the logo
 * arrive through the event filter and reach ImageDblClick, which takes a name from AboutFileName
 * and steps iLastFileShown. Execute keeps a single instance in fAbout for repeated use.
 */
#include "forms/uAbout.h"

#include "platform/Dialogs.h"
#include "platform/FileNames.h"
#include "messages/uFileVer.h"
#include "util/uJxUtils.h"
#include "util/uLogFile.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

TfAbout* fAbout = nullptr;

namespace {
constexpr int kMargin = 8;
constexpr int kImageSize = 64;
constexpr int kWidth = 420;
} // namespace

QString AboutFileName(int i, const QString& appName) {
    // The double remainder brings negative numbers into 0..4 too: -1 gives (-1 + 5) % 5 = 4, the
    // .dbg file, and 7 gives 2.
    switch (((i % 5) + 5) % 5) {
    case 0:
        return QStringLiteral("zyn.ini");
    case 1:
        return appName + QStringLiteral(".ini");
    case 2:
        return QStringLiteral("ZynUser.ini");
    case 3:
        return appName + QStringLiteral(".log");
    default:
        return appName + QStringLiteral(".dbg");
    }
}

QString AboutVersionText(const QString& fileVersion, const QString& fileDate) {
    return QStringLiteral("Version: ") + fileVersion + QStringLiteral("  (") + fileDate + QLatin1Char(')');
}

TfAbout::TfAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fAbout"));
    AppName = QFileInfo(ExeFileName()).completeBaseName();
    // The texts sit in a panel of their own, so that the uniform dressing of the forms
    // (which gives the form's font to the widgets placed directly on it) keeps the title's.
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlInfo"));
    panel->setGeometry(0, 0, kWidth, kMargin + kImageSize + kMargin);

    Image = new QLabel(panel);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(kMargin, kMargin, kImageSize, kImageSize);
    Image->setFrameStyle(QFrame::Box | QFrame::Plain);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) Image->setPixmap(icon.pixmap(kImageSize, kImageSize));
    Image->setToolTip(QStringLiteral("Double-click to open the next settings or log file"));
    // QLabel has no double-click signal, so the dialog watches the label's events itself.
    Image->installEventFilter(this);

    const int x = kMargin + kImageSize + kMargin;
    // With the constants above x is 8 + 64 + 8 = 80, which leaves 420 - 80 - 8 = 332 pixels for
    // the texts.
    const int w = kWidth - x - kMargin;
    lblTitle = new QLabel(panel);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont big = lblTitle->font();
    big.setPixelSize(16);
    big.setBold(true);
    lblTitle->setFont(big);
    lblTitle->setGeometry(x, kMargin, w, 22);
    lblCompany = new QLabel(panel);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setGeometry(x, kMargin + 24, w, 16);
    lblCopyright = new QLabel(panel);
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setGeometry(x, kMargin + 40, w, 16);
    lblVer = new QLabel(panel);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setGeometry(x, kMargin + 56, w, 16);

    redtHelp = new QTextEdit(this);
    redtHelp->setObjectName(QStringLiteral("redtHelp"));
    redtHelp->setReadOnly(true);
    redtHelp->setFrameStyle(QFrame::NoFrame);
    redtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    redtHelp->setGeometry(kMargin, panel->height(), kWidth - 2 * kMargin, 40);

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->resize(80, 25);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // Comes last because it writes to the labels and to redtHelp, which must exist by then.
    FormCreate();
}

void TfAbout::FormCreate() {
    const TFileInfo info;
    QString title = platform::applicationTitle();
    setWindowTitle(QStringLiteral("About ") + title);
    lblTitle->setText(title);
    lblCompany->setText(info.CompanyName());
    lblCopyright->setText(info.LegalCopyright());
    lblVer->setText(AboutVersionText(info.FileVersion(), info.FileDateStr()));
    ClearHelpText();
    if (!info.Comments().trimmed().isEmpty()) {
        AddHelpText(info.Comments());
        // The text area takes the window's background colour, so that it blends into the box
        // instead of looking like an input field.
        QPalette pal = redtHelp->palette();
        pal.setColor(QPalette::Base, palette().color(QPalette::Window));
        redtHelp->setPalette(pal);
    } else {
        redtHelp->hide();
    }
}

void TfAbout::FormShow() {
    redtHelp->resize(redtHelp->width(), GetRichEditHeight(this, redtHelp) + 10);
    // Setting the cursor at the start scrolls a long text back to its top.
    QTextCursor c = redtHelp->textCursor();
    c.movePosition(QTextCursor::Start);
    redtHelp->setTextCursor(c);
    // The 45 pixels hold the button: 10 of gap, 25 of button height and 10 below it.
    const int height = redtHelp->y() + redtHelp->height() + 45;
    setFixedSize(kWidth, height);
    btnClose->move((kWidth - btnClose->width()) / 2, height - btnClose->height() - 10);
    iLastFileShown = 0;
    // Centred on the main window.
    const QWidget* main = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // The size is already fixed here, so width() is final. Without a main window the placing is
    // left to Qt.
    if (main && main != this) {
        const QRect r = main->frameGeometry();
        move(r.center() - QPoint(width() / 2, height / 2));
    }
}

void TfAbout::showEvent(QShowEvent* event) {
    // Must precede QDialog's handling, which chooses a position of its own for a dialog that has
    // not been moved yet.
    FormShow();
    QDialog::showEvent(event);
}

bool TfAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image && event->type() == QEvent::MouseButtonDblClick) {
        ImageDblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfAbout::ClearHelpText() {
    redtHelp->clear();
}

void TfAbout::AddHelpText(const QString& AStr) {
    redtHelp->append(AStr);
}

QString TfAbout::ImageDblClick() {
    const QString name = AboutFileName(iLastFileShown, AppName);
    // The turn advances before the file is tried, so a missing file uses up one double-click and
    // the next one goes on to the following name.
    iLastFileShown = (iLastFileShown + 1) % 5;
    if (!OpenAsTextFile(platform::ResolveFileName(QDir::current().filePath(name)))) return {};
    return name;
}

int TfAbout::Execute() {
    // The box has no parent to delete it, so the quit handler does, while the application object
    // that widgets depend on still exists.
    if (!fAbout) {
        fAbout = new TfAbout();
        // Lives until the application ends.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete fAbout;
            fAbout = nullptr;
        });
    }
    return fAbout->exec();
}
