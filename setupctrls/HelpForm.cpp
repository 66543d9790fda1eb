/*
 * Builds the instructions window at a small design size and then enlarges it in proportion to the
 * screen. The constructor places the label, text and button by hand, passes them to the platform
 * layout through alignment and anchors, and scales as its last step, so that the controls follow
 * the final size. The Start button hides the window and sends the start message to the board panel
 * on the owner.
 */
#include "setupctrls/HelpForm.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include "platform/ControlMessage.h"
#include "platform/Handler.h"
#include "platform/Layout.h"
#include "platform/RichText.h"
#include "setupctrls/BoardImage.h"

namespace {

// A default QSize counts as empty, so screenSize() uses the real screen until setScreenSize()
// stores something here.
QSize& screenSizeOverride() {
    static QSize size;
    return size;
}

} // namespace

THelpForm::THelpForm(QWidget* owner, const QString& rtf)
    : SupportWindow(owner, u"HelpForm"_qs, u"Instructions for Settings utility"_qs)
    , HelpRich(new QTextEdit(this))
    , HelpLabel(new QLabel(u"How to use this program"_qs, this))
    , StartButton(new QPushButton(u"Start"_qs, this)) {
    HelpLabel->setObjectName(u"HelpLabel"_qs);
    HelpLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont labelFont(u"Verdana"_qs, 12);
    labelFont.setBold(true);
    HelpLabel->setFont(labelFont);
    HelpLabel->resize(HelpLabel->width(), HelpLabel->sizeHint().height());

    HelpRich->setObjectName(u"HelpRich"_qs);
    HelpRich->setGeometry(0, 24, 305, 73);
    HelpRich->setReadOnly(true);
    HelpRich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = HelpRich->palette();
    palette.setColor(QPalette::Base, QColor(221, 221, 221));
    HelpRich->setPalette(palette);
    platform::readRtf(HelpRich->document(), rtf);
    // The view's cursor went along with the text read in; the reader starts at the title.
    HelpRich->moveCursor(QTextCursor::Start);

    StartButton->setObjectName(u"StartButton"_qs);
    StartButton->setGeometry(0, 105, 173, 25);
    StartButton->setDefault(true);
    setDefaultButton(StartButton);
    setCancelButton(StartButton);
    setTabOrder(StartButton, HelpRich);
    StartButton->setFocus();
    connect(StartButton, &QPushButton::clicked, this,
            platform::handler([this] { StartButtonClick(StartButton); }));

    resize(305, height());
    // A hidden window gets no resize events, so the label is aligned once the width is set.
    platform::setAlign(HelpLabel, platform::Align::Top);
    platform::fitToControls(this);
    // The extra eight pixels are added before the anchors are set, so that they stay a margin
    // below the button and do not stretch the text.
    resize(width(), height() + 8);
    platform::setAnchors(HelpRich,
                         platform::akLeft | platform::akTop | platform::akRight | platform::akBottom);
    // At a width of 305 this puts the button at (305 - 173) / 2 = 66.
    StartButton->move((width() - 173) / 2, StartButton->y());
    platform::setAnchors(StartButton, platform::akBottom);

    // Must come after the anchors: they are what carries the controls along when the window grows.
    resize(scaledClientSize(size(), screenSize()));
}

void THelpForm::StartButtonClick(QObject*) {
    hide();
    QWidget* main = parentWidget();
    // Without an owner the click only hides the window.
    if (!main)
        return;
    // The client's own controls come first; the panel may also stand in a scroll area on it.
    if (auto* panel = clientArea(main)->findChild<TBoardImage*>())
        platform::sendControlMessage(panel, platform::WM_STARTTOUR);
}

QSize THelpForm::scaledClientSize(QSize client, QSize screen) {
    // The smaller ratio wins, so that the window grows no faster than the tighter screen dimension
    // allows. A 1600 x 1200 screen gives min(2.67, 2.0) = 2.0, and a client 305 wide becomes 610.
    // An unset size (-1 x -1) gives negative ratios, which the lower bound lifts to 1.
    const double factor = std::max(1.0, std::min(screen.height() / 450.0, screen.width() / 800.0));
    // Halves go to the even neighbour under the default rounding mode.
    return {static_cast<int>(std::nearbyint(client.width() * factor)),
            static_cast<int>(std::nearbyint(client.height() * factor))};
}

void THelpForm::setScreenSize(QSize size) {
    screenSizeOverride() = size;
}

QSize THelpForm::screenSize() {
    if (!screenSizeOverride().isEmpty())
        return screenSizeOverride();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}
