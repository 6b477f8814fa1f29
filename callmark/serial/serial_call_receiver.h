#pragma once

#include "callmark/calls/call_receiver.h"
#include "callmark/carriers/control_thread.h"
#include "callmark/serial/caller_id_parser.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QStringList>

#include <sys/types.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QSerialPort;
class QTimer;
struct CallerIdDevice;
struct CallerSettings;

// The receiver of the serial caller-ID devices: the ports COM1 to COM5 that
// the settings mark as used, opened on their device paths
// (settings/device_ports.h) with the line settings of the chosen device
// (caller_id_devices.h), 8 data bits, no parity, 1 stop bit, no flow
// control. What a port reads goes to that port's parser; the calls it finds
// go to the record slot with the port, the line, the date-time text and the
// buffer mark (no line label, no call key).
//
// The ports are read on a thread of their own (control_thread.h), where
// each call is stamped and kept as it comes (call_receiver.h): a window
// held by a data folder that does not answer neither delays a call's time
// nor leaves it unkept in the port's buffer. The slots run on the user
// interface's thread.
//
// start() tells in the left pane, port by port, whether the device is
// ready; a port that does not open is reported there with its device path
// and the reason (no such device, not a device, no rights: the dialout
// group), and one whose modem lines (DTR, RTS) cannot be set (a
// pseudo-terminal has none) is noted and stays open. Every kRetryInterval
// a port in use that failed to open, or whose device went away (its device
// node gone or replaced), is tried again until it opens. What happens to a
// port after the start (its device lost, back again), the frames a parser
// drops, counted per port, and what a parser left out of a call it logged
// go to the status line. Failures never throw.
//
// User-interface thread only.
class SerialCallReceiver : public CallReceiver {
 public:
  struct Hooks {
    std::function<void(const IncomingCall& call)> record;
    // Lines for the call window's left pane; clearNotes empties it.
    std::function<void(const QStringList& lines)> note;
    std::function<void()> clearNotes;
    // The status line: a port lost or back, the frames dropped on a port so
    // far, what was left out of a call's frame.
    std::function<void(const QString& text)> status;
  };

  static constexpr int kRetryInterval = 2000;  // ms

  // settings: the call window's, read at every start; it must outlive the
  // receiver.
  SerialCallReceiver(const CallerSettings& settings, Hooks hooks);
  ~SerialCallReceiver() override;

  // Closes every port, then opens those in use afresh, with new parsers;
  // the left pane tells how it went when it returns.
  void start() override;
  // Closes every port.
  void stop() override;

  // The check of the device: sends its status query to every port in use
  // that is open, or, for the one-line box, waits for its next answer; with
  // no device chosen, says so in the left pane.
  void checkDevice();

  bool isOpen(int port) const { return m_open[port - 1]; }
  // The frames of port dropped since the last start.
  int droppedFrames(int port) const { return m_dropped[port - 1]; }
  // The clock the parsers stamp calls with; the system clock unless set.
  void setClock(std::function<QDateTime()> clock);

 private:
  // What the ports' thread reads of the settings, taken at each start.
  struct PortSettings {
    std::array<bool, 5> used{};
    bool deviceClock = false;
    QString callKeeperKey;
  };

  // On the ports' thread from here on.
  QList<QStringList> openPorts();
  void closePorts();
  // Opens port for the chosen device; again: a retry, which tells the
  // status line, and nothing when it fails once more. Whether it opened;
  // the start's notes go to notes.
  bool openPort(int port, bool again, QList<QStringList>* notes);
  // Every kRetryInterval: opens the ports in use that are closed, and
  // closes those whose device went away.
  void watchPorts();
  void frameDropped(int port, const QString& why);
  void droppedWithoutDevice(int port, qsizetype bytes);
  void received(int port);
  void portFailed(int port);
  void closePort(int port);
  void sendToOpenPorts(QByteArrayView bytes);
  ParserContext parserContext(int port);
  // Hands work to the user interface's thread.
  void toOwner(std::function<void()> work) { m_thread.toOwner(std::move(work)); }
  void status(const QString& text);

  const CallerSettings& m_settings;
  Hooks m_hooks;
  ControlThread m_thread;
  // Read and written on the ports' thread, but for start() and stop(),
  // which wait for it.
  std::function<QDateTime()> m_clock;
  const CallerIdDevice* m_device = nullptr;
  PortSettings m_portSettings;
  std::array<std::unique_ptr<QSerialPort>, 5> m_ports;
  std::array<std::unique_ptr<CallerIdParser>, 5> m_parsers;
  std::unique_ptr<QTimer> m_retry;
  // The path and device node each open port was opened on.
  std::array<QString, 5> m_paths;
  std::array<dev_t, 5> m_devices{};
  bool m_callKeeperCheck = false;
  std::vector<IncomingCall> m_pendingCalls;  // found in the read being parsed
  // Read on the user interface's thread.
  std::array<std::atomic<bool>, 5> m_open{};
  std::array<std::atomic<int>, 5> m_dropped{};
  // Bytes each port received while no box was chosen (the ports' thread).
  std::array<qint64, 5> m_droppedBytes{};
};
