#pragma once

#include <QObject>
#include <initializer_list>

class QSocketNotifier;

// Turns the termination signals into a Qt signal on the event loop: the handler only writes the
// signal's number to a pipe (async-signal-safe); the loop reads it. One instance at a time; it
// restores the previous handlers when it goes.
class SignalHandler : public QObject {
    Q_OBJECT
  public:
    explicit SignalHandler(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~SignalHandler() override;
    bool Installed() const { return installed_; }

  signals:
    void received(int signalNumber);

  private:
    void ReadPipe();

    bool installed_ = false;
    int signalNumbers_[8] = {};
    int count_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};
