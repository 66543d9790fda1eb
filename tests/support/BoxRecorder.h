#pragma once

#include <QList>
#include <QStringList>

#include "platform/MessageBox.h"

// Answers message boxes without showing them and remembers what they said, for as long as it
// lives; the presenter before it comes back afterwards.
struct BoxRecorder {
    QList<platform::MessageBoxRequest> requests;
    int answer = platform::IDOK;
    platform::MessageBoxPresenter previous;

    BoxRecorder() {
        previous = platform::setMessageBoxPresenter([this](const platform::MessageBoxRequest& request) {
            requests.append(request);
            return answer;
        });
    }
    ~BoxRecorder() { platform::setMessageBoxPresenter(previous); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    QStringList texts() const {
        QStringList said;
        for (const platform::MessageBoxRequest& request : requests)
            said.append(request.text);
        return said;
    }
};
