/*
 * Makes the read-only text view and the Close button for a support window. The view has to be made
 * first, because the button looks it up among the window's children.
 */
#include "setupctrls/SupportMemo.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/Handler.h"

QPlainTextEdit* createSupportMemo(QWidget* window, const QString& name) {
    auto* memo = new QPlainTextEdit(window);
    memo->setObjectName(name);
    memo->setGeometry(8, 8, 305, 89);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

QPushButton* createCloseButton(QWidget* window, int left, const TNotifyEvent& click) {
    auto* button = new QPushButton(QStringLiteral("Close"), window);
    button->setObjectName(QStringLiteral("CloseButton"));
    button->setGeometry(left, 105, 73, 25);
    button->setAutoDefault(false);
    // Tab leads from the button to the text view.
    QWidget::setTabOrder(button, window->findChild<QPlainTextEdit*>());
    button->setFocus();
    // Without a handler the button stays unconnected.
    if (click)
        QObject::connect(button, &QPushButton::clicked, window,
                         platform::handler([button, click] { click(button); }));
    return button;
}
