// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

#include "form2.h"

#include "hideafterframes.h"
#include "letterlabel.h"
#include "returnkey.h"
#include "twips.h"

#include <QHideEvent>
#include <QPushButton>

namespace {

QString spaces(qsizetype count)
{
    return QString(count, QLatin1Char(' '));
}

// The letter's texts hold no line breaks: each long run of spaces stands where a line ends.
QString warning()
{
    return QStringLiteral("Dear Sir or Madam:") + spaces(106)
        + QStringLiteral("It has come to our attention that you have been harassing a button.")
        + spaces(2)
        + QStringLiteral("Although most buttons are understanding about this kind of thing(being "
                         "repeatedly pressed) some buttons have decided to form a support group "
                         "and have a petition to raise funds to provide a secure place for rest "
                         "and relaxation.")
        + spaces(2)
        + QStringLiteral("Due to the large number of requests, this warning has been installed:")
        + spaces(146)
        + QStringLiteral("IF YOU KEEP PRESSING THIS BUTTON The Federation for Oppressed and Abused "
                         "Buttons WILL FINE YOU $20.");
}

QString enclosure()
{
    return QStringLiteral("enclosure: Message from oppressed complaintant") + spaces(45)
        + QStringLiteral("Dear Federation for Oppressed and Abused Buttons:") + spaces(41)
        + QStringLiteral("As I have been able to secure your assistance before, I beg your help "
                         "in stopping the on going abuse I am once again forced to endure.")
        + spaces(2) + QStringLiteral("THIS GUY WILL NOT STOP!") + spaces(224)
        + QStringLiteral("Sincerely,") + spaces(124) + QStringLiteral("Push Me") + spaces(269)
        + QStringLiteral("P.S.") + spaces(2)
        + QStringLiteral("I will definitely attend the annual meeting ");
}

} // namespace

Form2::Form2(QWidget *parent)
    // A window of its own rather than a dialog's kind, so that window managers let it be
    // minimised as the main window is; on Windows without a sizing border or a maximise box, as
    // the main window.
    : QDialog(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint)
    , Label1(new LetterLabel(warning(), this))
    , Label2(new LetterLabel(enclosure(), this))
    , Command1(new QPushButton(QStringLiteral("OK"), this))
    , hiding(new HideAfterFrames(this))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Complaint Letter"));
    setGeometry(rectFromTwips(1440, 3210, 6615, 5415));
    setFixedSize(size());
    // Closing the main window ends the program even while the letter is up.
    setAttribute(Qt::WA_QuitOnClose, false);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(rectFromTwips(0, 0, 6495, 2175));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(rectFromTwips(0, 2400, 6495, 2655));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(rectFromTwips(0, 4920, 6615, 495));

    // Label2 runs on under the button, so only what lies above the button is read.
    const QFont font = letterFont({
        {Label1->textAsRead(), Label1->size()},
        {Label2->textAsRead(), QSize(Label2->width(), Command1->y() - Label2->y())},
    });
    Label1->setFont(font);
    Label2->setFont(font);

    // OK is not the dialog's default button, which would be drawn apart, yet Return presses it.
    Command1->setAutoDefault(false);
    pressOnReturn(Command1);
    Command1->setFocus();
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
}

void Form2::showLetter()
{
    // A press while the letter waits to be hidden keeps it up.
    hiding->cancel();

    // A minimised window stays minimised when it is shown, raised or activated.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // Qt 6.8 shows a dialog that is already up all over again: it repaints the whole letter and
    // tells screen readers that it has come up, at every press.
    if (!isVisible()) {
        if (putAwayAt.isValid())
            setGeometry(putAwayAt);
        show();
    }
    raise();
    activateWindow();
}

void Form2::reject()
{
    putAway();
}

// Each time Qt's X11 plugin maps a window, it asks the window manager for the place Qt last heard
// of (WM_NORMAL_HINTS, the client area's own corner: static gravity). GNOME's window manager and
// metacity, as they give a hidden window back to the root window, leave it where its frame's
// corner stood, a title bar higher, and tell Qt of that place. OK and Escape hide the X window
// that the next press maps again, so the letter would climb by a title bar each time; so it is
// put back where it stood before it is shown. A window closed through its frame is made anew,
// and was never told. On Wayland no client knows or sets its place: the compositor's stands.
void Form2::hideEvent(QHideEvent *event)
{
    if (!event->spontaneous())
        putAwayAt = geometry();
    QDialog::hideEvent(event);
}

void Form2::Command1_Click()
{
    putAway();
}

void Form2::putAway()
{
    hiding->hide();
}
