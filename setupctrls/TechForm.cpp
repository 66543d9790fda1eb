/*
 * Builds the technical-support window: text view and Close button first, then their final placing.
 */
#include "setupctrls/TechForm.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/Layout.h"
#include "setupctrls/SupportMemo.h"

// TechMemo must stay declared before CloseButton, whose creation looks the memo up.
TTechForm::TTechForm(QWidget* owner, const QString& text, const TNotifyEvent& closeClick)
    : SupportWindow(owner, u"TechForm"_qs, u"Technical Support"_qs)
    , TechMemo(createSupportMemo(this, u"TechMemo"_qs))
    , CloseButton(createCloseButton(this, 165, closeClick)) {
    setCancelButton(CloseButton);
    TechMemo->setPlainText(QString(text).replace(u"\r\n"_qs, u"\n"_qs));

    platform::fitToControls(this);
    platform::setAnchors(TechMemo,
                         platform::akLeft | platform::akTop | platform::akRight | platform::akBottom);
    // Replaces the provisional left of 165: a 321-pixel window puts the button at 124.
    CloseButton->move((width() - 73) / 2, CloseButton->y());
    platform::setAnchors(CloseButton, platform::akBottom);
}
