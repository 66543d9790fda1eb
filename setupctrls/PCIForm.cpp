/*
 * Creates the cards window with its memo and Close button, shows it, fits it to its controls and
 * only then anchors them. The caller fills the memo afterwards.
 */
#include "setupctrls/PCIForm.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/FrameExtents.h"
#include "platform/Layout.h"
#include "setupctrls/SupportMemo.h"

TPCIForm::TPCIForm(QWidget* owner, const QString& cardName, const TNotifyEvent& closeClick)
    : SupportWindow(owner, u"PCIForm"_qs, cardName + u" Cards installed"_qs)
    , PCIMemo(createSupportMemo(this, u"PCIMemo"_qs))
    // Centred on the window's outer width as created; fitting moves it but it is not centred again.
    , CloseButton(createCloseButton(this, (platform::outerSize(size()).width() - 73) / 2, closeClick)) {
    setCancelButton(CloseButton);
    QFont font(u"Tahoma"_qs, 10);
    font.setBold(true);
    PCIMemo->setFont(font);
    show();

    // Fitting comes before anchoring, so that the anchors work from the fitted size and the
    // fitting itself does not stretch the memo.
    platform::fitToControls(this);
    platform::setAnchors(PCIMemo,
                         platform::akLeft | platform::akTop | platform::akRight | platform::akBottom);
    platform::setAnchors(CloseButton, platform::akBottom);
}
