#pragma once
// Acting on a modal dialog of the desk from a test: the action runs once the dialog's own loop is running.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

inline void WhenModal(std::function<void(QWidget*)> act, QWidget* above = nullptr) {
    QTimer::singleShot(0, [act, above] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == above) return WhenModal(act, above);
        act(w);
    });
}

// Acts inside the next modal dialog of type T to be shown (other than `except`): polls the modal
// widget until it appears. If none appears within the time, the test fails and every modal dialog is
// closed so that the test does not hang.
template <class T>
void WhenModal(std::function<void(T*)> act, QWidget* except = nullptr, int timeoutMs = 5000) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act, except, timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        T* dlg = qobject_cast<T*>(modal);
        if (dlg && dlg != except && dlg->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            act(dlg);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "no modal dialog of the expected kind appeared";
            for (int i = 0; i < 10; ++i)
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        }
    });
    timer->start();
}

// Whether a key pressed in the window reaches it, as the window system delivers keys: a window blocked by
// a modal one gets none. The key is swallowed before any widget sees it.
inline bool TakesKeys(QWidget* widget) {
    QWidget* top = widget->window();
    QWindow* handle = top->windowHandle();
    if (!handle || !top->isVisible()) return false;
    struct Catcher : QObject {
        int Keys = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
            ++Keys;
            return true;
        }
    } catcher;
    handle->installEventFilter(&catcher);
    QTest::keyClick(handle, Qt::Key_F13);
    handle->removeEventFilter(&catcher);
    return catcher.Keys > 0;
}
