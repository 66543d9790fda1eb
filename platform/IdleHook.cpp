#include "platform/IdleHook.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

#include <utility>

#include "platform/Handler.h"

namespace platform {

namespace {

// The loop announces that it may wait before it has delivered what is already queued. So the
// announcement only queues a low-priority event, which every normal event queued before or
// meanwhile overtakes; the handler runs when that event comes through.
class IdleRunner final : public QObject {
public:
    IdleRunner(QObject* context, std::function<void()> handler)
        : QObject(QCoreApplication::instance())
        , m_context(context)
        , m_handler(std::move(handler)) {
        connect(dispatcher(), &QAbstractEventDispatcher::aboutToBlock, this,
                platform::handler(this, &IdleRunner::aboutToBlock));
    }

protected:
    void customEvent(QEvent* event) override {
        if (event->type() != idleEventType())
            return;
        deleteLater();
        const std::function<void()> handler = std::exchange(m_handler, nullptr);
        if (m_context && handler)
            handler();
    }

private:
    static QAbstractEventDispatcher* dispatcher() {
        return QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    }

    static QEvent::Type idleEventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    void aboutToBlock() {
        disconnect(dispatcher(), &QAbstractEventDispatcher::aboutToBlock, this, nullptr);
        QCoreApplication::postEvent(this, new QEvent(idleEventType()), Qt::LowEventPriority);
    }

    QPointer<QObject> m_context;
    std::function<void()> m_handler;
};

} // namespace

void runOnFirstIdle(QObject* context, std::function<void()> handler) {
    new IdleRunner(context, std::move(handler));
}

} // namespace platform
